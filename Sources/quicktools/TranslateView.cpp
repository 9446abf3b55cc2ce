/*
 * Builds the two text columns and runs a translation from a button press to the output box. The
 * input text, the chosen pair and the translator are copied into a worker, and handBack brings the
 * result to a callback that fills the output. Each request takes a number from m_generation, and
 * an answer whose number is no longer the current one is dropped, so a slow answer can't overwrite
 * a newer one.
 */
#include "quicktools/TranslateView.h"

#include "platform/base/HandBack.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Pasteboard.h"
#include "quicktools/QuickBox.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString kIncoming = QStringLiteral("translate.incoming");

// The box is a child of the parent and the editor a child of the box, so Qt's object tree deletes
// both. The inner editor is returned, while the column holds the box with stretch 1 and gives it
// the spare height.
QPlainTextEdit* editorIn(QVBoxLayout* column, QWidget* parent) {
    auto* box = new QuickBox(10, 8, Look::white(0.06), parent);
    auto* editor = new QPlainTextEdit(box);
    styleQuickEditor(editor, Look::font(13));
    box->row()->addWidget(editor);
    column->addWidget(box, 1);
    return editor;
}
} // namespace

TranslateView::TranslateView(Defaults& store, QList<Apertium::Pair> pairs, Translator translator, QWidget* parent)
    : QWidget(parent), m_pairs(std::move(pairs)), m_translator(std::move(translator)) {
    // Calling an empty std::function throws, so a missing translator is replaced once here and
    // translate() needs no test.
    if (!m_translator)
        m_translator = [](const Apertium::Pair& pair, const QString& text) { return Apertium::translate(pair, text); };
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(10);

    auto* left = new QVBoxLayout;
    m_input = editorIn(left, this);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    m_source = new QComboBox(this);
    // The items follow the order of m_pairs, so a combo index is also an index into m_pairs;
    // translate() depends on that.
    for (const Apertium::Pair& p : m_pairs)
        m_source->addItem(QStringLiteral("From ") + Apertium::languageName(p.source));
    m_source->setAccessibleName(QStringLiteral("Translate from"));
    m_source->setFont(Look::sized(font(), 12, QFont::Normal));
    m_source->setStyleSheet(QStringLiteral("QComboBox { color: white; background: rgba(255,255,255,31); border: none;"
                                           " border-radius: 6px; padding: 2px 8px; }"
                                           "QComboBox QAbstractItemView { color: white; background: #2a2a2a; }"));
    m_paste = new IslandButton(QStringLiteral("Paste"), this);
    m_translate = new IslandButton(QStringLiteral("Translate"), Look::named(NamedColor::Blue), this);
    buttons->addWidget(m_source);
    buttons->addWidget(m_paste);
    buttons->addWidget(m_translate);
    buttons->addStretch(1);
    left->addLayout(buttons);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    m_output = editorIn(right, this);
    m_output->setReadOnly(true);
    // setReadOnly sets the interaction flags itself, so this call must come after it to keep
    // keyboard selection.
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_copy = new IslandButton(QStringLiteral("Copy"), this);
    auto* copyRow = new QHBoxLayout;
    copyRow->setContentsMargins(0, 0, 0, 0);
    copyRow->addWidget(m_copy);
    copyRow->addStretch(1);
    right->addLayout(copyRow);
    columns->addLayout(right, 1);

    // A hand-over is taken once: the key goes at once.
    if (const auto incoming = store.string(kIncoming)) {
        store.remove(kIncoming);
        m_input->setPlainText(*incoming);
    }

    connect(m_paste, &QAbstractButton::clicked, this,
            [this] { m_input->setPlainText(Pasteboard::plainText().value_or(QString())); });
    connect(m_translate, &QAbstractButton::clicked, this, &TranslateView::translate);
    connect(m_copy, &QAbstractButton::clicked, this, [this] { Pasteboard::copyText(m_output->toPlainText()); });
}

void TranslateView::translate() {
    const int index = m_source->currentIndex();
    if (index < 0 || index >= m_pairs.size()) return;
    const int generation = ++m_generation;
    QFuture<Apertium::Translation> work =
        QtConcurrent::run([translator = m_translator, pair = m_pairs[index], text = m_input->toPlainText()] {
            return translator(pair, text);
        });
    handBack(work, this, [this, generation](Apertium::Translation result) {
        // After two quick presses the numbers are 1 and 2; answer 1 finds m_generation at 2 and
        // returns without touching the output or emitting translated().
        if (generation != m_generation) return;
        m_output->setPlainText(result.text);
        emit translated();
    });
}
