#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QTextEdit;

// What an agent's request would do (a command, a web address), in monospaced type on a faint
// rounded box, at most three lines (fewer when the box is given less room) and cut at the end
// with "…". The text can be selected and
// copied; when it is cut, its whole text is the tooltip, so nothing the request does stays hidden.
class DetailBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 3;
    static constexpr int kInset = 8;
    // Above and below the text: with 8 the approval island's 150 px below the notch hold only two
    // lines of it beside the header, the title and the buttons.
    static constexpr int kInsetVertical = 3;

    explicit DetailBox(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The text as the box shows it at its current width.
    QString shownText() const;
    bool isCut() const { return m_cut; }

    struct Cut {
        QString text;
        bool cut = false;
    };
    // The text laid out in the width (words wrap, long words break anywhere), kept to `lines`
    // lines: the third line ends in "…" when more would follow.
    static Cut cut(const QString& text, const QFont& font, double width, int lines);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    // Whole lines the box's height holds, 1 to kMaxLines.
    int fittingLines() const;

    QString m_text;
    QFont m_font;
    QTextEdit* m_view;
    bool m_cut = false;
};
