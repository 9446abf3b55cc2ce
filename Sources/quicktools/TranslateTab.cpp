#include "quicktools/TranslateTab.h"

#include "ui/Placeholder.h"

#include <QVBoxLayout>

TranslateTab::TranslateTab(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Placeholder(QStringLiteral("character.bubble.fill"), unavailableText(), this));
}

QString TranslateTab::unavailableText() { return QStringLiteral("Translate is not available on Linux."); }
