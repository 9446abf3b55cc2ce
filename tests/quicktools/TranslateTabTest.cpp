// The translate tab over Apertium: the installed pairs into the locale's language decide what it
// offers; a real pair (English to Spanish) translates; with no pair it names the package to install
// and a handed-over text stays stored.
#include "quicktools/TranslateTab.h"
#include "platform/base/OffMain.h"
#include "platform/engines/Apertium.h"
#include "platform/files/Defaults.h"
#include "quicktools/TranslateView.h"
#include "support/FakePasteboard.h"
#include "ui/IslandButton.h"
#include "ui/Placeholder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests that need real translations ask this first and are skipped where the pair is not
// installed. The query runs through offMain and not directly on the test's thread.
bool haveEnglishSpanish() {
    for (const Apertium::Pair& p : offMain([] { return Apertium::installed(); }).pairs)
        if (p.mode == "eng-spa") return true;
    return false;
}

// Goes through the real parser, so the parts are split as they are in use. A text that is no
// direction gives a default Pair, since value(0) on an empty list does not fail.
Apertium::Pair pair(const char* mode) { return Apertium::parsePairs(mode).value(0); }

// The tab once it knows the pairs.
void waitReady(TranslateTab& tab) {
    // The tab ends with either the view or the placeholder, so this waits for whichever comes. A
    // failed assertion here leaves only this helper, so callers still check for the one they
    // expect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.view() || tab.placeholder(); }, 30000));
}

} // namespace

TEST(ApertiumPairs, DirectionsAreReadAndTheLocalesVariantIsChosen) {
    // `apertium -l` as it prints, with lines that are no direction.
    const QString listing = "  eng-spa\n  spa-eng\n  spa-eng_US\n  cat-eng\n  eng-spa-tagger\n  -l\n  eng-\n"
                            "  ENG-SPA\n  e-spa\n  eng-spa;rm\n\n  spa-cat_valencia\n  en-es\n";
    QStringList modes;
    for (const auto& p : Apertium::parsePairs(listing)) modes << p.mode;
    // Dropped are the line with a third part, the bare option, the missing target, capitals, a
    // one-letter code, trailing shell text and the empty line. The order of the listing is kept.
    EXPECT_EQ(modes, (QStringList{"eng-spa", "spa-eng", "spa-eng_US", "cat-eng", "spa-cat_valencia", "en-es"}));
    const Apertium::Pair us = pair("spa-eng_US");
    EXPECT_EQ(us.source, "spa");
    // The variant is split off the target, while the mode keeps the full name.
    EXPECT_EQ(us.target, "eng");
    EXPECT_EQ(us.variant, "US");

    const QList<Apertium::Pair> all = Apertium::parsePairs(listing);
    // Each source language is offered once. For en_US both "spa-eng" and "spa-eng_US" fit and the
    // matching variant wins, while en_GB finds no variant of its own and takes the plain one. Two-
    // and three-letter codes count as the same language, so es_ES gets one English pair and not
    // two.
    const struct {
        const char* locale;
        QStringList modes;
    } cases[] = {
        {"en_US", {"cat-eng", "spa-eng_US"}}, // the territory's variant, sources by name
        {"en_GB", {"cat-eng", "spa-eng"}},    // the plain direction
        {"es_ES", {"eng-spa"}},               // the first of "eng-spa" and the two-letter "en-es"
        {"ca_ES", {"spa-cat_valencia"}},      // only a variant: taken
        {"de_DE", {}},
        {"C", {"cat-eng", "spa-eng"}}, // the C locale speaks English
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const auto& p : Apertium::into(all, QLocale(c.locale))) got << p.mode;
        EXPECT_EQ(got, c.modes) << c.locale;
    }
}

TEST(ApertiumPairs, WithoutAPairTheTextNamesThePackage) {
    const struct {
        const char* locale;
        // Whether Apertium itself is present. Where a package can be named the sentence is the
        // same either way, as the two es_ES cases show.
        bool program;
        const char* text;
    } cases[] = {
        {"es_ES", true, "Install apertium-eng-spa to translate from English into Spanish."},
        {"es_ES", false, "Install apertium-eng-spa to translate from English into Spanish."},
        {"en_US", true, "Install apertium-eng-spa to translate from Spanish into English."},
        {"C", true, "Install apertium-eng-spa to translate from Spanish into English."},
        {"fr_FR", true, "Install apertium-fr-es to translate from Spanish into French."},
        {"de_DE", true, "No Apertium language pair into German is installed, and none is packaged for it."},
        {"ja_JP", false, "Translate needs Apertium and a language pair into Japanese; none is packaged for it."},
    };
    for (const auto& c : cases) EXPECT_EQ(Apertium::missingPairText(QLocale(c.locale), c.program), c.text) << c.locale;
}

TEST(ApertiumTranslate, BadDirectionsAndHugeTextsAreRefusedWithAReason) {
    const struct {
        // The first two pairs are filled in by hand, because the parser would reject such modes
        // and the check inside translate() would not be reached. One begins like an option and the
        // other carries an extra argument.
        Apertium::Pair pair;
        QString text;
        const char* starts;
    } cases[] = {
        {{"-d/tmp", "x", "y", ""}, "hello", "Not an Apertium direction: -d/tmp"},
        {{"eng-spa -u", "eng", "spa", ""}, "hello", "Not an Apertium direction"},
        {pair("eng-spa"), QString(Apertium::kMostCharacters + 1, 'a'), "The text is too long to translate"},
    };
    for (const auto& c : cases) {
        const Apertium::Translation t = offMain([&] { return Apertium::translate(c.pair, c.text); });
        EXPECT_FALSE(t.ok) << c.pair.mode.toStdString();
        // A refusal comes back in the same text field as a translation, so callers must look at ok
        // to tell them apart.
        EXPECT_TRUE(t.text.startsWith(c.starts)) << t.text.toStdString();
    }
}

TEST(ApertiumTranslate, ARealPairTranslatesLineByLine) {
    if (!haveEnglishSpanish()) GTEST_SKIP() << "apertium-eng-spa is not installed";
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Hello", "Hola"},
        {"The cat\n\nThe house\n", "El gato\n\nLa casa\n"},
    };
    for (const auto& c : cases) {
        const Apertium::Translation t =
            offMain([&] { return Apertium::translate(pair("eng-spa"), QString::fromUtf8(c.in)); });
        EXPECT_TRUE(t.ok) << c.in;
        // Blank lines and the closing line feed must come through, so the number of lines stays
        // the same.
        EXPECT_EQ(t.text, QString::fromUtf8(c.out)) << c.in;
    }
    // Shell syntax is only text to translate.
    QTemporaryDir dir(QDir::tempPath() + "/zqx-XXXXXX"); // no word to translate in the path
    // The file that a shell would create if it ran the text. Its absence at the end shows that the
    // command was not run.
    const QString mark = dir.filePath("zqy");
    const Apertium::Translation t =
        offMain([&] { return Apertium::translate(pair("eng-spa"), "$(touch " + mark + "); `id` | cat"); });
    EXPECT_TRUE(t.ok);
    // "touch" and "cat" are translated as ordinary words, and the brackets, backticks and pipe
    // come out unchanged.
    EXPECT_EQ(t.text, "$(Tacto " + mark + "); `id` | gato");
    EXPECT_FALSE(QFile::exists(mark));
}

TEST(TranslateTabView, TakesTheIncomingTextAndTranslatesItWithTheInstalledPairOnlyWhenPressed) {
    if (!haveEnglishSpanish()) GTEST_SKIP() << "apertium-eng-spa is not installed";
    Defaults store{QString()};
    // The text is stored before the tab exists, as a hand-over from elsewhere would be. The locale
    // is passed in, so the target is Spanish whatever the machine's own settings are.
    store.set("translate.incoming", "Hello");
    TranslateTab tab(store, QLocale("es_ES"));
    tab.resize(640, 220);
    tab.show();
    waitReady(tab);
    TranslateView* view = tab.view();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->input()->toPlainText(), "Hello");
    EXPECT_FALSE(store.string("translate.incoming").has_value()) << "taken once";
    EXPECT_EQ(view->output()->toPlainText(), "") << "nothing before Translate";
    ASSERT_EQ(view->source()->count(), 1);
    EXPECT_EQ(view->source()->itemText(0), "From English");

    // The two columns side by side, each with its buttons under it, all inside the tab.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible() && view->copyButton()->isVisible(); }, 10000));
    // Layouts are normally updated by a later event. Doing it now makes the positions read below
    // the final ones.
    tab.layout()->activate();
    const QRect in = view->input()->parentWidget()->geometry();
    const QRect out = view->output()->parentWidget()->geometry();
    EXPECT_LT(in.right(), out.left());
    // Two pixels of difference are allowed, as an odd width cannot be halved evenly.
    EXPECT_NEAR(in.width(), out.width(), 2);
    for (QWidget* w : std::initializer_list<QWidget*>{view->source(), view->pasteButton(), view->translateButton(),
                                                      view->copyButton()}) {
        EXPECT_TRUE(w->isVisible());
        // The position is mapped into the view first, because a widget's own coordinates are
        // relative to its direct parent.
        EXPECT_TRUE(view->rect().contains(QRect(w->mapTo(view, QPoint()), w->size()))) << w->metaObject()->className();
        EXPECT_GE(w->width(), w->sizeHint().width()) << "cut off";
    }
    // These compare a button's position with a column's rectangle, which means something only
    // while both are placed in the same parent.
    EXPECT_GT(view->translateButton()->y(), in.bottom());
    EXPECT_GT(view->copyButton()->x(), in.right());

    QTest::mouseClick(view->translateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->output()->toPlainText() == "Hola"; }, 30000))
        << view->output()->toPlainText().toStdString();
    // A picture is written only when the variable names a folder; a normal run skips this.
    if (const QString folder = qEnvironmentVariable("LUMBRA_WIDGET_PNGS"); !folder.isEmpty()) {
        QImage shot(tab.size(), QImage::Format_ARGB32);
        shot.fill(Qt::black); // the open panel's backdrop
        // Only the children are drawn, without the window background, so the black fill stays
        // visible behind them.
        tab.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        shot.save(QDir(folder).filePath("translate-tab.png"));
    }

    // An edit leaves the old result until pressed again; the second press uses the new text.
    view->input()->setPlainText("The cat");
    EXPECT_EQ(view->output()->toPlainText(), "Hola");
    QTest::mouseClick(view->translateButton(), Qt::LeftButton);
    // The old result is still on show when the press returns, so the wait is for the new text
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->output()->toPlainText() == "El gato"; }, 30000));

    // The board is made before the click, so the copy lands in it and the test reads it back from
    // there.
    FakePasteboard board;
    QTest::mouseClick(view->copyButton(), Qt::LeftButton);
    EXPECT_EQ(board.plainText().value_or(""), "El gato");
    board.content.clear();
    QTest::mouseClick(view->pasteButton(), Qt::LeftButton);
    EXPECT_EQ(view->input()->toPlainText(), "") << "an empty clipboard empties the editor";
}

TEST(TranslateTabView, WithoutAPairForTheLocaleItNamesThePackageAndKeepsTheIncomingText) {
    Defaults store{QString()};
    store.set("translate.incoming", "Bonjour");
    // The lookup is replaced by a fixed answer: the program is there, but its one pair leads out
    // of Spanish. That gives nothing to offer for es_ES, however the machine is set up.
    TranslateTab tab(store, QLocale("es_ES"), [] { return Apertium::Installed{true, {pair("spa-eng")}}; });
    tab.resize(640, 220);
    tab.show();
    waitReady(tab);
    ASSERT_TRUE(tab.placeholder());
    EXPECT_FALSE(tab.view());
    EXPECT_EQ(tab.placeholder()->icon(), "character.bubble.fill");
    EXPECT_EQ(tab.placeholder()->text(), "Install apertium-eng-spa to translate from English into Spanish.");
    // The text is taken from the store only when there is an editor to put it in, so it is still
    // there once a pair has been installed.
    EXPECT_EQ(store.string("translate.incoming").value_or(""), "Bonjour");
}

TEST(TranslateTabView, OnlyTheLatestPressIsShownAndAFailureShowsItsReason) {
    Defaults store{QString()};
    // Starts with nothing to acquire, so the first translation waits here until the test lets it
    // go.
    QSemaphore firstMayEnd;
    // Atomic because the translation counts on another thread while the test reads. It must be
    // another thread, or the waiting first call would block the test itself.
    std::atomic<int> calls = 0;
    TranslateView view(store, {pair("eng-spa")}, [&](const Apertium::Pair&, const QString& text) {
        // The count goes up before the wait, so the test can see that the first call has arrived.
        // Only that call finds 0; later ones pass straight through.
        if (calls++ == 0) firstMayEnd.acquire();
        if (text == "fail") return Apertium::Translation{false, "Apertium could not translate with eng-spa"};
        return Apertium::Translation{true, "<" + text + ">"};
    });
    int shown = 0;
    QObject::connect(&view, &TranslateView::translated, [&] { ++shown; });
    view.input()->setPlainText("first");
    view.translate();
    // The first press must have reached the semaphore before the second is made, or the second
    // could be the one that is held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 10000));
    view.input()->setPlainText("second");
    view.translate();
    // The second result arrives while the first is still held, so a new press does not queue
    // behind an old one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 10000));
    EXPECT_EQ(view.output()->toPlainText(), "<second>");
    // The first result can now arrive, after a newer press has been shown. If it were taken, it
    // would raise the count to 2 with "<first>" in the output, and the last check would fail.
    firstMayEnd.release();
    view.input()->setPlainText("fail");
    view.translate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 2; }, 10000));
    EXPECT_EQ(view.output()->toPlainText(), "Apertium could not translate with eng-spa") << "the late first is dropped";
}
