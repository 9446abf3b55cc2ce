#pragma once

#include <QObject>

// Speech to text into the front application. No recogniser is connected yet, so it never listens.
class Dictation : public QObject {
    Q_OBJECT
public:
    static Dictation& shared();

    // Installs or removes the Fn-key monitor per "dictation.fn".
    void syncFn();
    // Stops listening, or starts when speech recognition is allowed.
    void toggle();

    bool listening() const { return m_listening; }

signals:
    void listeningChanged(bool listening);

private:
    bool m_listening = false;
};
