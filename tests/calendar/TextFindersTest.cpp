// The link finder and the English date-phrase finder behind meeting links and quick reminders.
#include "calendar/Agenda.h"
#include "calendar/DatePhrase.h"
#include "calendar/LinkFinder.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of text through static functions that keep no state between the cases shown. Links
// found in text are flattened to strings here, so a case compares their number, order and spelling
// at once; further tables judge single URLs and pick the one to join from an event's URL, location
// and notes. For dates, find reads a phrase relative to a given time, and its match is then passed
// with the same text to without, which removes the phrase.
QStringList links(const QString& text) {
    QStringList out;
    for (const LinkFinder::Link& l : LinkFinder::find(text)) out << l.url.toString();
    return out;
}

} // namespace

TEST(LinkFinder, FindsSchemeLinksWwwAndMeetingHostsWithoutTheSentencePunctuation) {
    struct Case {
        const char* text;
        QStringList expected;
    };
    // A closing full stop goes but the query stays, and a bracket is kept only when it was opened
    // inside the link: a_(b) stays whole while the outer bracket is dropped. A www address gets
    // http, a bare meeting host https. Other bare hosts and mail addresses are not links.
    const Case cases[] = {
        {"Join at https://zoom.us/j/123?pwd=x.", {"https://zoom.us/j/123?pwd=x"}},
        {"(see http://example.com/a_(b)) and www.example.org, ok",
         {"http://example.com/a_(b)", "http://www.example.org"}},
        {"dial-in: acme.zoom.us/j/55 or meet.google.com/abc-defg-hij",
         {"https://acme.zoom.us/j/55", "https://meet.google.com/abc-defg-hij"}},
        {"<https://teams.microsoft.com/l/meetup-join/1>", {"https://teams.microsoft.com/l/meetup-join/1"}},
        {"notzoom.us/j/1 and zoom.usual.com are no meeting hosts", {}},
        {"mail me at someone@example.com", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(links(c.text), c.expected);
    }
}

TEST(LinkFinder, MeetingHostsMatchOnALabelBoundaryAndOnlyOverHttp) {
    struct Case {
        const char* url;
        bool meeting;
    };
    // The host must be a known one or end in a dot and a known one: us02web.zoom.us passes,
    // notzoom.us lacks the dot, and a host that merely begins with zoom.us fails. The scheme has
    // to be http or https, and a host name in the path counts for nothing.
    const Case cases[] = {
        {"https://zoom.us/j/1", true},
        {"https://us02web.zoom.us/j/1", true},
        {"http://meet.google.com/x", true},
        {"https://teams.live.com/meet/1", true},
        {"https://acme.webex.com/meet/x", true},
        {"https://facetime.apple.com/join#v=1", true},
        {"https://notzoom.us/j/1", false},
        {"https://zoom.us.attacker.example/j/1", false},
        {"zoommtg://zoom.us/join?confno=1", false},
        {"ftp://zoom.us/j/1", false},
        {"https://example.com/zoom.us", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(LinkFinder::isMeetingLink(QUrl(c.url)), c.meeting);
    }
}

TEST(AgendaJoinURL, LocationComesBeforeNotesAndOrdinaryLinksAreNoMeetings) {
    struct Case {
        const char* name;
        const char* url;
        std::optional<QString> location;
        std::optional<QString> notes;
        const char* expected; // empty for none
    };
    // An ordinary link in the URL field does not stop the search, so the first case goes on to the
    // notes. Location wins over notes when both hold a meeting.
    const Case cases[] = {
        {"web page URL, Zoom in notes", "https://example.com/agenda", std::nullopt, "Join https://zoom.us/j/42",
         "https://zoom.us/j/42"},
        {"Meet in location beats Zoom in notes", "", "https://meet.google.com/abc", "https://zoom.us/j/42",
         "https://meet.google.com/abc"},
        {"the URL itself is the meeting", "https://acme.zoom.us/j/7", std::nullopt, std::nullopt,
         "https://acme.zoom.us/j/7"},
        {"ordinary link only", "", "Room 4", "Slides: https://example.com/deck", ""},
        {"look-alike host", "", std::nullopt, "https://zoom.us.example.net/j/1 https://notzoom.us/j/1", ""},
        {"scheme-less meeting host in location", "", "acme.zoom.us/j/9", std::nullopt, "https://acme.zoom.us/j/9"},
        {"nothing at all", "", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Agenda::Event e;
        e.url = QUrl(c.url);
        e.location = c.location;
        e.notes = c.notes;
        const std::optional<QUrl> link = Agenda::joinURL(e);
        // No link becomes a null QString, which compares equal to the empty expected text.
        EXPECT_EQ(link ? link->toString() : QString(), QString(c.expected));
    }
}

TEST(DatePhrase, FindsDaysTimesAndBothTogether) {
    // Tuesday 10 March 2026, 10:00.
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    struct Case {
        const char* text;
        const char* title; // the text without the phrase; "-" when nothing is found
        const char* when;  // "yyyy-MM-dd HH:mm", or the date alone without a time
    };
    // A weekday means the next one after today: tuesday, said on a Tuesday, is the 17th. With
    // "next" it moves a week further, friday from the 13th to the 20th. What has passed rolls
    // forward: 1st March to 2027, and 9 o'clock, gone by 10:00, to tomorrow, while 11:15 stays
    // today. A lone number, an impossible date and "sat" as a verb must find nothing.
    const Case cases[] = {
        {"call mom tomorrow 6pm", "call mom", "2026-03-11 18:00"},
        {"call mom tomorrow at 6:30 pm", "call mom", "2026-03-11 18:30"},
        {"6pm tomorrow call mom", "call mom", "2026-03-11 18:00"},
        {"dentist today 18:30", "dentist", "2026-03-10 18:30"},
        {"pay rent friday", "pay rent", "2026-03-13"},
        {"pay rent next friday", "pay rent", "2026-03-20"},
        {"standup tuesday at 9", "standup", "2026-03-17 09:00"},
        {"birthday Dec 24", "birthday", "2026-12-24"},
        {"tax 1st March", "tax", "2027-03-01"},
        {"trip 4 July 2027 at 7am", "trip", "2027-07-04 07:00"},
        {"water plants at 9", "water plants", "2026-03-11 09:00"},
        {"leave at 11:15", "leave", "2026-03-10 11:15"},
        {"buy 2 apples", "-", ""},
        {"Feb 30 is no date", "-", ""},
        {"sat down with Sam", "-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = DatePhrase::find(c.text, now);
        if (QString(c.title) == "-") {
            EXPECT_FALSE(m.has_value());
            continue;
        }
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(DatePhrase::without(c.text, *m), QString(c.title));
        const QString when = QString(c.when);
        // The colon in the expected text tells whether the case has a time.
        EXPECT_EQ(m->hasTime, when.contains(':'));
        // A match without a time is compared by date only; its clock part is left unchecked.
        EXPECT_EQ(m->date.toString(m->hasTime ? "yyyy-MM-dd HH:mm" : "yyyy-MM-dd"), when);
    }
}

TEST(DatePhrase, WithoutKeepsInnerSpacesAndTrimsOnlyBlanks) {
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    // Taking out "tomorrow" leaves blanks at both ends, a tab among them. Those go, while the two
    // spaces inside "call  mom" have to survive.
    const QString text = "\t call  mom   tomorrow ";
    const auto m = DatePhrase::find(text, now);
    ASSERT_TRUE(m);
    EXPECT_EQ(DatePhrase::without(text, *m), "call  mom");
}
