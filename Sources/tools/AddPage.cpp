#include "tools/AddPage.h"

#include "core/NotchModel.h"
#include "ui/Placeholder.h"

#include <QVBoxLayout>

AddPage::AddPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Placeholder("plus", text(), this));
}

QString AddPage::text() { return HUD::notAvailableText(QStringLiteral("Pinning apps and adding widgets")); }
