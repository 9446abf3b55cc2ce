#pragma once

#include "platform/engines/Apertium.h"

#include <QWidget>
#include <functional>

class Defaults;
class IslandButton;
class QComboBox;
class QPlainTextEdit;

// The working translate view: the text on the left, the translation on the right, into the
// locale's language from the source language chosen among the installed pairs. It takes over a
// text handed to it in "translate.incoming" and translates nothing before "Translate" is pressed.
class TranslateView : public QWidget {
    Q_OBJECT
public:
    using Translator = std::function<Apertium::Translation(const Apertium::Pair&, const QString&)>;

    // `pairs` translate into the locale's language, one per source language; not empty.
    TranslateView(Defaults& store, QList<Apertium::Pair> pairs, Translator translator = {}, QWidget* parent = nullptr);

    QPlainTextEdit* input() const { return m_input; }
    QPlainTextEdit* output() const { return m_output; }
    QComboBox* source() const { return m_source; }
    IslandButton* pasteButton() const { return m_paste; }
    IslandButton* translateButton() const { return m_translate; }
    IslandButton* copyButton() const { return m_copy; }

    // Translates the current text off the main thread; the latest press's answer is the one shown.
    void translate();

signals:
    void translated();

private:
    QList<Apertium::Pair> m_pairs;
    Translator m_translator;
    QPlainTextEdit* m_input;
    QPlainTextEdit* m_output;
    QComboBox* m_source;
    IslandButton* m_paste;
    IslandButton* m_translate;
    IslandButton* m_copy;
    int m_generation = 0;
};
