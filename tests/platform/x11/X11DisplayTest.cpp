/*
 * Checks what X11::displayProblem() answers for pairs of QT_QPA_PLATFORM and DISPLAY. Each case
 * sets both variables through a scoped object, compares the message while that object lives, and
 * has the old environment back before the next case starts.
 */
#include "platform/x11/X11.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// Sets the variables for one case and puts the old values back.
class Environment {
public:
    // The old values are read in the initialiser list, which runs before the body overwrites them.
    Environment(const QByteArray& platform, const QByteArray& display)
        : m_platform(qgetenv("QT_QPA_PLATFORM")), m_display(qgetenv("DISPLAY")),
          m_hadPlatform(qEnvironmentVariableIsSet("QT_QPA_PLATFORM")),
          m_hadDisplay(qEnvironmentVariableIsSet("DISPLAY")) {
        set("QT_QPA_PLATFORM", platform);
        set("DISPLAY", display);
    }
    ~Environment() {
        set("QT_QPA_PLATFORM", m_hadPlatform ? m_platform : QByteArray());
        set("DISPLAY", m_hadDisplay ? m_display : QByteArray());
    }

private:
    // An empty value removes the variable, so "" in the case table means "not set".
    static void set(const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_platform, m_display;
    bool m_hadPlatform, m_hadDisplay;
};

} // namespace

TEST(X11Display, SaysWhyNoDisplayCanBeOpenedBeforeQtWouldAbort) {
    struct Case {
        QByteArray platform, display;
        QString expected;
    };
    const QList<Case> cases{
        // Another platform chosen on purpose needs no X server.
        {"offscreen", "", ""},
        {"offscreen", ":4711", ""},
        {"", "", "Lumbra needs an X11 display (DISPLAY is not set)"},
        {"xcb", "", "Lumbra needs an X11 display (DISPLAY is not set)"},
        // No server listens on display 4711 of this machine.
        {"", ":4711", "Lumbra needs an X11 display: the X server at DISPLAY=:4711 could not be reached"},
        {"xcb", "not a display",
         "Lumbra needs an X11 display: the X server at DISPLAY=not a display could not be reached"},
    };
    for (const Case& c : cases) {
        // Must stay a named local: the variables are put back when it is destroyed at the end of
        // the pass, after the check below.
        Environment env(c.platform, c.display);
        EXPECT_EQ(X11::displayProblem(), c.expected) << c.platform.constData() << " " << c.display.constData();
    }
}
