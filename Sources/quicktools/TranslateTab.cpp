/*
 * Starts the pair listing on a worker as soon as the tab is built and leaves the layout empty
 * until the answer reaches showPairs(), which fills it with one widget. The store, locale and
 * translator are kept as members because the view that needs them is made only after that answer.
 */
#include "quicktools/TranslateTab.h"

#include "platform/base/HandBack.h"
#include "platform/files/Defaults.h"
#include "quicktools/TranslateView.h"
#include "ui/Placeholder.h"

#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

TranslateTab::TranslateTab(QWidget* parent)
    : TranslateTab(Defaults::shared(), QLocale(), Apertium::installed, {}, parent) {}

TranslateTab::TranslateTab(Defaults& store, const QLocale& locale, Lister lister, TranslateView::Translator translator,
                           QWidget* parent)
    : QWidget(parent), m_store(store), m_locale(locale), m_translator(std::move(translator)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    handBack(QtConcurrent::run(std::move(lister)), this,
             [this](Apertium::Installed installed) { showPairs(installed); });
}

void TranslateTab::showPairs(const Apertium::Installed& installed) {
    const QList<Apertium::Pair> pairs = Apertium::into(installed.pairs, m_locale);
    if (pairs.isEmpty()) {
        m_placeholder = new Placeholder(QStringLiteral("character.bubble.fill"),
                                        Apertium::missingPairText(m_locale, installed.program), this);
        layout()->addWidget(m_placeholder);
    } else {
        m_view = new TranslateView(m_store, pairs, m_translator, this);
        layout()->addWidget(m_view);
    }
    // Emitted in both cases and after the pointer is set, so a slot finds either view() or
    // placeholder() filled.
    emit ready();
}
