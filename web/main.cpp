// The page: the window's form on the page's elements, the title from the
// page's file name, the style, the separators from the browser's language.

#include "host.h"
#include "style_manager.h"

#include "brindelor/form/application.h"
#include "brindelor/form/frm_CALC.h"
#include "brindelor/form/style.h"

int main()
{
    using namespace brindelor;
    // They live as long as the page: the runtime stays after main returns.
    static web::Host host;
    static form::Application application(host, web::Host::pagePath());
    static web::PageStyles styles(host);
    static form::StyleManager styleManager(styles);
    // Its result is not checked: not found, the box says so and the
    // browser's own colours stay.
    styleManager.TrySetStyle("Slate Classico", true);
    static Tform_CALC form(application);
    host.followLanguage(application);
    return 0;
}
