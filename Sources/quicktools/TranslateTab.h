#pragma once

#include "platform/engines/Apertium.h"
#include "quicktools/TranslateView.h"

#include <QLocale>
#include <QWidget>
#include <functional>

class Defaults;
class Placeholder;
class TranslateView;

// The translate tab: it asks which Apertium pairs are installed (off the main thread), then shows
// the working view for the pairs into the locale's language, or, with none, which package would
// add one; a text handed over in "translate.incoming" then stays stored.
class TranslateTab : public QWidget {
    Q_OBJECT
public:
    using Lister = std::function<Apertium::Installed()>;

    explicit TranslateTab(QWidget* parent = nullptr);
    TranslateTab(Defaults& store, const QLocale& locale, Lister lister = Apertium::installed,
                 TranslateView::Translator translator = {}, QWidget* parent = nullptr);

    // Once the pairs are known: one of the two; both none before.
    TranslateView* view() const { return m_view; }
    Placeholder* placeholder() const { return m_placeholder; }

signals:
    void ready();

private:
    void showPairs(const Apertium::Installed& installed);

    Defaults& m_store;
    QLocale m_locale;
    TranslateView::Translator m_translator;
    TranslateView* m_view = nullptr;
    Placeholder* m_placeholder = nullptr;
};
