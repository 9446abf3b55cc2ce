#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

// Which coding agents have left usage logs on this machine: a heading and one line per agent,
// "Local logs" or "Not found". It only reports. The agents' folders are looked up again each time
// the row is drawn, so one created while the pane is open shows at the next drawing.
class AIAccountsRow : public QWidget {
    Q_OBJECT
public:
    struct Provider {
        QString name;
        QString icon;
        bool installed = false;
    };
    using Source = std::function<QList<Provider>()>;

    explicit AIAccountsRow(Source source, QWidget* parent = nullptr);

    static QString stateText(bool installed);
    // Each line's name and state, "Claude: Local logs".
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void read();

    Source m_source;
    QList<QLabel*> m_names;
    QList<QLabel*> m_states;
};
