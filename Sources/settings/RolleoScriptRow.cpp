/*
 * Shows a plain-text editor under a header line and keeps its text in the store. The stored text
 * is read once, in the constructor; from then on the editor is the source, and each change writes
 * the whole text back and refreshes the count in the header. Counting goes over the full text
 * again each time, so no running total can drift from it.
 */
#include "settings/RolleoScriptRow.h"

#include "settings/IconTile.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
const QString kKey = QStringLiteral("rolleo.script");

// The editor's dark rounded ground.
class EditorGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, Look::black(0.25));
    }
};
} // namespace

int RolleoScriptRow::wordCount(const QString& text) {
    int count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        // A word is counted at its first character, so runs of white space add nothing: " a  bc "
        // gives 2, at the a and at the b, and an empty text gives 0.
        if (!space && !inWord) ++count;
        inWord = !space;
    }
    return count;
}

RolleoScriptRow::RolleoScriptRow(QWidget* parent, Defaults& store) : QWidget(parent), m_store(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(new IconTile(QStringLiteral("doc.text"), Look::named(NamedColor::Purple), 28, false, this));
    header->addWidget(SettingsLook::label(QStringLiteral("Script"), 13, QFont::Normal, Look::primaryText(), this));
    header->addStretch(1);
    m_count = new TextBlock(QString(), 12, QFont::Normal, Look::secondaryText(), this);
    header->addWidget(m_count, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* ground = new EditorGround(this);
    auto* inset = new QVBoxLayout(ground);
    inset->setContentsMargins(6, 6, 6, 6);
    m_editor = new QPlainTextEdit(ground);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(Look::font(13));
    QPalette palette = SettingsLook::palette();
    // The clear base and the unfilled viewport let the rounded ground behind the editor show
    // through.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(palette);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setPlainText(m_store.stringOr(kKey, QString()));
    m_editor->setFixedHeight(120);
    inset->addWidget(m_editor);
    column->addWidget(ground);

    // Connected after the stored text is set, so loading does not write it back; the first count
    // therefore needs its own call below.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_store.set(kKey, m_editor->toPlainText());
        showCount();
    });
    showCount();
}

void RolleoScriptRow::showCount() {
    m_count->setText(QString::number(wordCount(m_editor->toPlainText())) + QStringLiteral(" words"));
}
