// The page: the window's form on the page's elements, the title from the
// page's file name, the separators from the browser's language.

#include "host.h"

#include "brindelor/form/application.h"
#include "brindelor/form/frm_CALC.h"

int main()
{
    // They live as long as the page: the runtime stays after main returns.
    static brindelor::web::Host host;
    static brindelor::form::Application application(host, brindelor::web::Host::pagePath());
    static Tform_CALC form(application);
    host.followLanguage(application);
    return 0;
}
