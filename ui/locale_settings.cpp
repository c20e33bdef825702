/*
 * Keeps the form application's decimal and group separators in step with the locale. They are read
 * once at construction, again whenever setLocaleSource swaps the source, and again on each
 * LocaleChange event. All three go through reload, so the application holds the separators of
 * whichever source is current.
 */
#include "locale_settings.h"

#include "brindelor/form/application.h"

#include <QCoreApplication>
#include <QEvent>

namespace brindelor::ui {

LocaleSettings::LocaleSettings(form::Application& application, QObject* parent)
    : QObject(parent)
    , application_(application)
{
    reload();
    // A filter on the application sees the LocaleChange sent to qApp and
    // the ones QWidget::setLocale sends to widgets.
    QCoreApplication::instance()->installEventFilter(this);
}

LocaleSettings::~LocaleSettings() = default;

Separators LocaleSettings::fromLocale(const QLocale& locale)
{
    Separators seps;
    seps.decimal = locale.decimalPoint().toStdString();
    seps.group = locale.groupSeparator().toStdString();
    return seps;
}

void LocaleSettings::setLocaleSource(std::function<QLocale()> source)
{
    source_ = std::move(source);
    reload();
}

void LocaleSettings::reload() { application_.setNumberSettings(fromLocale(source_ ? source_() : QLocale::system())); }

bool LocaleSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        reload();
    // The event is only observed, never consumed, so widgets still receive their LocaleChange.
    return QObject::eventFilter(watched, event);
}

} // namespace brindelor::ui
