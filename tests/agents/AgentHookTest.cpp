// What the agent bridge says and writes without a connection: the hook script on disk, the
// island's texts for a tool call, the questions, the "X-Pid" reading and the reply bodies.
#include "agents/AgentHook.h"
#include "agents/ShownText.h"
#include "platform/files/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A parse error fails the calling test but does not stop it: the caller goes on with an empty
// object. Valid JSON that is no object also comes back empty, without a failure.
QJsonObject json(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return doc.object();
}

// The inode tells whether a file was kept or replaced by another one with the same name, which its
// contents alone cannot show.
struct FileState {
    bool exists = false;
    ino_t inode = 0;
    mode_t mode = 0;
};
// A path that cannot be read gives the default state, with exists false and mode 0, so a check for
// 0700 fails for a missing file too.
FileState state(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
    // 0100700 becomes 0700.
    return {true, st.st_ino, mode_t(st.st_mode & 07777)};
}

// A file that cannot be opened reads as empty. The callers compare with texts that are not empty,
// so a missing file still fails their checks.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AgentHookScript, SevenLinesThatFindTheSocketFromTheEnvironment) {
    const QList<QByteArray> lines = AgentHook::script().split('\n');
    // Splitting after the closing line feed yields one more, empty piece, hence eight for seven
    // lines. The assertion also guards the fixed indexes below.
    ASSERT_EQ(lines.size(), 8); // seven lines, each ending in a line feed
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], "#!/bin/sh");
    // The shell's :- form takes the fallback folder when XDG_DATA_HOME is unset and also when it
    // is empty.
    EXPECT_EQ(lines[3], R"(s="${XDG_DATA_HOME:-$HOME/.local/share}/Zorbel/agent.sock")");
    // When there is no socket at that path the script ends quietly with success, before curl is
    // started.
    EXPECT_EQ(lines[4], R"([ -S "$s" ] || exit 0)");
    // curl's limit of 115 s lies above the 110 s after which the dispatch tests expect a request
    // to be closed, so the bridge ends the wait first. The empty Expect header keeps curl from
    // asking for a 100-continue before it sends a large body. $PPID names the process that started
    // the script.
    EXPECT_TRUE(lines[5].startsWith(R"(/usr/bin/curl -s --max-time 115 --unix-socket "$s" -H "X-Pid: $PPID" )"
                                    R"(-H "Expect:" --data-binary @- http://)"));
    EXPECT_TRUE(lines[5].endsWith("/claude 2>/dev/null"));
    // The script reports success whatever curl returned, so a failed or closed connection does not
    // show in its exit status.
    EXPECT_EQ(lines[6], "exit 0");
}

TEST(AgentHookScript, WrittenOnlyWhenItsTextDiffersAndAlwaysPrivate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folders a and b do not exist yet, so writing the script has to create them.
    const QString path = dir.filePath("a/b/claude-hook.sh");
    QString why;

    ASSERT_TRUE(AgentHook::writeScript(path, &why)) << why.toStdString();
    EXPECT_EQ(contents(path), AgentHook::script());
    const FileState first = state(path);
    EXPECT_EQ(first.mode, 0700u);

    // The same text stays the same file; a mode someone widened is made private again.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    ASSERT_TRUE(AgentHook::writeScript(path));
    // An unchanged inode shows that the file was left in place. Saving through a temporary file
    // and a rename would have given it a new one.
    EXPECT_EQ(state(path).inode, first.inode);
    EXPECT_EQ(state(path).mode, 0700u);

    // Another text (an older script, a longer file) is replaced.
    for (const QByteArray& other : {QByteArray("#!/bin/sh\nexit 1\n"), AgentHook::script() + "echo extra\n"}) {
        // The first text is shorter than the script. The second starts with the whole script and
        // goes on, so a comparison that stopped at the script's length would miss it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(other);
        f.close();
        ASSERT_TRUE(AgentHook::writeScript(path));
        EXPECT_EQ(contents(path), AgentHook::script());
        EXPECT_EQ(state(path).mode, 0700u);
    }

    // A disk that fills up part way: the script there stays whole, and the failure is said.
    {
        // The inner block closes the file, which flushes the old text to disk before the next
        // write is tried.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nexit 1\n");
    }
    {
        // The limit holds only while this object lives, so the checks after the block run without
        // it.
        const SaveFile::ScopedSpaceLimit full(10);
        EXPECT_FALSE(AgentHook::writeScript(path, &why));
    }
    EXPECT_EQ(why.toStdString(), "there is no space left on the disk");
    EXPECT_EQ(contents(path), "#!/bin/sh\nexit 1\n");
    // Hidden files are listed as well, so a temporary file left over from the failed save would be
    // found here.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"claude-hook.sh"});

    // A folder in its place: not written, and said so.
    const QString blocked = dir.filePath("blocked");
    // The inner folder keeps this one from being empty, so a plain removal could not make way for
    // the script.
    ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
    EXPECT_FALSE(AgentHook::writeScript(blocked, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(AgentHookTexts, DescribeEachToolAsTheIslandShowsIt) {
    const QString home = QDir::homePath();
    struct Case {
        QString tool;
        QByteArray input;
        std::optional<QString> cwd;
        QString title;
        QString detail;
    };
    // A path under cwd is shown relative to it, by whole folder names: with "/p", "/p/src/a.txt"
    // becomes "src/a.txt" but "/pq/b.txt" stays as it is. A path under the home folder starts with
    // "~". For a notebook, notebook_path wins over file_path. An mcp name is split only when it
    // has exactly a server and a tool, so mcp__a__b__c is shown raw. Values of the wrong type,
    // such as a command of 42, give an empty detail.
    const QList<Case> cases{
        {"Bash", R"({"command":"ls -la"})", "/p", "Run a command", "ls -la"},
        {"Bash", R"({"command":42})", "/p", "Run a command", ""},
        {"Edit", R"({"file_path":"/p/src/a.txt"})", "/p", "Edit src/a.txt", ""},
        {"MultiEdit", R"({"file_path":"/p/one/two/b.txt"})", "/p", "Edit one/two/b.txt", ""},
        {"Edit", R"({"file_path":"/pq/b.txt"})", "/p", "Edit /pq/b.txt", ""},
        {"Write", QByteArray(R"({"file_path":")") + home.toUtf8() + R"(/notes/x.md"})", std::nullopt,
         "Write ~/notes/x.md", ""},
        {"Read", R"({"file_path":"/etc/hosts"})", std::nullopt, "Read /etc/hosts", ""},
        {"Read", R"({})", "/p", "Read ", ""},
        {"NotebookEdit", R"({"notebook_path":"/p/n.ipynb","file_path":"/p/other"})", "/p", "Edit n.ipynb", ""},
        {"WebFetch", R"({"url":"https://example.org/a","prompt":"x"})", {}, "Open a web page", "https://example.org/a"},
        {"WebSearch", R"({"query":"qt sockets"})", {}, "Search the web", "qt sockets"},
        {"AskUserQuestion",
         R"({"questions":[{"question":"Which?","options":[{"label":"A"}]}]})",
         {},
         "Answer a question",
         "Which?"},
        {"AskUserQuestion", R"({"questions":[]})", {}, "Answer a question", ""},
        {"mcp__github__create_issue", R"({"title":"Bug","count":3})", {}, "Use create_issue (github)", "Bug"},
        {"mcp__a__b__c", R"({"x":"y"})", {}, "Use mcp__a__b__c", "y"},
        // The first text value by key: numbers and lists are passed over, an empty text counts.
        {"Frobnicate", R"({"b":"second","a":7,"c":"third","aa":["list"]})", {}, "Use Frobnicate", "second"},
        {"Frobnicate", R"({"z":"last","m":""})", {}, "Use Frobnicate", ""},
        {"Frobnicate", R"({"n":1})", {}, "Use Frobnicate", ""},
        {"a tool", R"({})", {}, "Use a tool", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool.toStdString() + " " + c.input.toStdString());
        const auto [title, detail] = AgentHook::describe(c.tool, json(c.input), c.cwd);
        EXPECT_EQ(title.toStdString(), c.title.toStdString());
        EXPECT_EQ(detail.toStdString(), c.detail.toStdString());
    }
}

// Entries that lack something essential are dropped, and fields that are merely odd fall back to a
// default. An option needs a text as its label, and a question needs its own text and at least one
// usable option.
TEST(AgentHookTexts, QuestionsParseWholeEntriesOnly) {
    const QList<AgentHook::Question> parsed = AgentHook::Question::parse(json(R"({"questions":[
        {"question":"Pick one?","header":"H","multiSelect":false,
         "options":[{"label":"A","description":"a"},{"label":"B"},{"label":5},{"description":"no label"}]},
        {"question":"No options?"},
        {"question":"Bad options","options":[{"label":1}]},
        {"header":"no question","options":[{"label":"X"}]},
        {"question":"Several","multiSelect":true,"options":[{"label":"S"}]},
        {"question":"Odd flag","multiSelect":"yes","header":7,"options":[{"label":"T","description":3}]}
    ]})"));
    using Q = AgentHook::Question;
    // Of the first question's four options, the label 5 and the entry without a label are gone,
    // while B keeps an empty description. "Bad options" loses its only option and goes with it. In
    // the last question "yes" is no boolean, so multiSelect is false, and the header 7 and
    // description 3 become empty texts.
    const QList<Q> expected{
        {"Pick one?", "H", {{"A", "a"}, {"B", ""}}, false},
        {"Several", "", {{"S", ""}}, true},
        {"Odd flag", "", {{"T", ""}}, false},
    };
    EXPECT_EQ(parsed, expected);
    // Only a list of objects counts.
    for (const QByteArray input : {R"({})", R"({"questions":"x"})", R"({"questions":[1,{"question":"q"}]})"})
        EXPECT_TRUE(Q::parse(json(input)).isEmpty()) << input.toStdString();
}

// A request of megabytes is shown from a bounded start: the cut keeps surrogate pairs whole and
// says with "…" that something was left out.
TEST(AgentHookTexts, ShownTextsAreBoundedWithAnEllipsis) {
    // One visible character that takes two units of a QString, so a cut by length can fall in its
    // middle.
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 halves
    // The "…" counts towards the limit. With 5, "abcdef" keeps four characters at the head, or two
    // at each end for the middle cut. A pair that would be split is left out whole, so the result
    // may be shorter than allowed: the head of "abc", the pair and "defg" is "abc…", four units.
    // With 6, the middle cut keeps three in front and two behind, and a tail that would start
    // inside a pair shrinks to "h".
    const struct {
        const char* what;
        QString text;
        qsizetype most;
        QString head, middle;
    } cases[] = {
        {"short", "abc", 5, "abc", "abc"},
        {"exactly the most", "abcde", 5, "abcde", "abcde"},
        {"one over", "abcdef", 5, "abcd…", "ab…ef"},
        {"a pair at the cut", "abc" + smile + "defg", 5, "abc…", "ab…fg"},
        {"a pair at the tail's start", "abcdefg" + smile + "h", 6, "abcde…", "abc…h"},
        {"the least", "abcdef", 0, "…", "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownText::head(c.text, c.most).toStdString(), c.head.toStdString());
        EXPECT_EQ(ShownText::middle(c.text, c.most).toStdString(), c.middle.toStdString());
        // Even a limit of 0 yields the single "…", so the bound never falls below one.
        EXPECT_LE(ShownText::head(c.text, c.most).size(), std::max<qsizetype>(1, c.most));
    }
    EXPECT_EQ(ShownText::tip("ls -la"), "ls -la");
    const QString huge(7'000'000, 'x');
    const QString tip = ShownText::tip(huge);
    EXPECT_LT(tip.size(), ShownText::kTipChars + 200);
    // The last allowed place goes to the "…", so the visible part is kTipChars long. The note
    // about the full length comes on top, within the 200 checked above.
    EXPECT_TRUE(tip.startsWith(QString(ShownText::kTipChars - 1, 'x') + "…"));
    EXPECT_TRUE(tip.endsWith("(7000000 characters in all; the whole text is in the agent's terminal)"))
        << tip.right(100).toStdString();
}

// More options or questions than the island holds, or a path of megabytes, never reach the views.
TEST(AgentHookTexts, RequestsBeyondWhatTheIslandHoldsAreBounded) {
    // Makes n options with different labels, from "Option 0" upwards.
    const auto options = [](int n) {
        QJsonArray list;
        for (int i = 0; i < n; ++i) list.append(QJsonObject{{"label", QString("Option %1").arg(i)}});
        return list;
    };
    const auto questions = [&](int count, int each) {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(QJsonObject{{"question", QString("Q%1?").arg(i)}, {"options", options(each)}});
        return QJsonObject{{"questions", list}};
    };
    using Q = AgentHook::Question;
    // Going over a limit drops things whole and does not shorten them: a question with one option
    // too many is gone, and one question too many leaves none at all. The bounds are taken from
    // the constants here, but the dispatch test uses 16 and 17 options as plain numbers and has to
    // change along with kMostOptions.
    const struct {
        const char* what;
        QJsonObject input;
        qsizetype parsed;
    } cases[] = {
        {"the most options", questions(1, int(Q::kMostOptions)), 1},
        {"one option too many", questions(1, int(Q::kMostOptions) + 1), 0},
        {"twenty thousand options", questions(1, 20000), 0},
        {"the most questions", questions(int(Q::kMostQuestions), 2), Q::kMostQuestions},
        {"one question too many", questions(int(Q::kMostQuestions) + 1, 2), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Q::parse(c.input).size(), c.parsed) << c.what;

    // A path of 2000009 characters. It is cut in the middle, so the title still shows where the
    // path starts and which file it ends in.
    const QString deep = "/" + QString("d/").repeated(1'000'000) + "file.txt";
    const auto [title, detail] = AgentHook::describe("Edit", QJsonObject{{"file_path", deep}}, std::nullopt);
    EXPECT_LT(title.size(), 400);
    EXPECT_TRUE(title.startsWith("Edit /d/d/")) << title.left(40).toStdString();
    EXPECT_TRUE(title.endsWith("d/file.txt")) << title.right(40).toStdString();
    EXPECT_TRUE(title.contains("…"));
    // The tool name comes from the agent as well and is bounded in the same way.
    const auto [tool, first] = AgentHook::describe(QString(1'000'000, 't'), {}, std::nullopt);
    EXPECT_LT(tool.size(), 200);
    // A command is kept whole: the detail box bounds what it lays out, the terminal shows it all.
    const QString command(7'000'000, 'c');
    EXPECT_EQ(AgentHook::describe("Bash", QJsonObject{{"command", command}}, std::nullopt).second.size(),
              command.size());
}

// The marker counts in any letter case but only with its brackets, at the start or the end. One
// marker is taken off: "A (RECOMMENDED) b (Recommended)" keeps the one in the middle. Where
// nothing else would be left, the label stays whole, spaces included, and is still flagged.
TEST(AgentHookTexts, RecommendedMarkerSplitsOff) {
    const QList<std::tuple<QString, QString, bool>> cases{
        {"Keep it (Recommended)", "Keep it", true}, {"Plain", "Plain", false},
        {"(recommended) first", "first", true},     {"A (RECOMMENDED) b (Recommended)", "A (RECOMMENDED) b", true},
        {"(Recommended)", "(Recommended)", true},   {"  (Recommended)  ", "  (Recommended)  ", true},
        {"Recommended", "Recommended", false},
    };
    for (const auto& [label, title, recommended] : cases)
        EXPECT_EQ(AgentHook::Question::split(label), std::make_pair(title, recommended)) << label.toStdString();
}

// Anything that does not read as a whole number within range gives 0, the same as no header.
// 2147483648 is one above the largest signed 32-bit value. A negative number passes this step,
// since it only reads the claim; whether the process counts is settled in arrive().
TEST(AgentHookTexts, ProcessIdHeaderIsASigned32BitNumber) {
    const QList<std::pair<std::optional<QString>, qint32>> cases{
        {"42", 42}, {"+42", 42}, {"-1", -1}, {"abc", 0}, {"", 0}, {std::nullopt, 0}, {"2147483648", 0}, {"4 2", 0},
    };
    for (const auto& [value, pid] : cases) {
        QHash<QString, QString> headers;
        if (value) headers.insert("x-pid", *value);
        EXPECT_EQ(AgentHook::claimedPid(headers), pid) << value.value_or("(none)").toStdString();
    }
}

TEST(AgentHookReplies, DecisionsAsTheAgentReadsThem) {
    const QJsonObject rule = json(R"({"type":"addRules","behavior":"allow","destination":"localSettings",
                                      "rules":[{"toolName":"Bash","ruleContent":"ls"}]})");
    // Puts a decision into the envelope that every reply shares, so the rows below spell out only
    // the part that differs.
    const auto wrapped = [](const QByteArray& decision) {
        return json(R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":)" + decision + "}}");
    };
    using A = AgentHook::Answer;
    // A rule is given with Allow and Deny too and must not appear in their replies. Only Always
    // sends it, as the single entry of updatedPermissions.
    const QList<std::tuple<const char*, A, std::optional<QJsonObject>, QJsonObject>> cases{
        {"allow", A::Allow, rule, wrapped(R"({"behavior":"allow"})")},
        {"always with a rule", A::Always, rule,
         wrapped(R"({"behavior":"allow","updatedPermissions":[)" + QJsonDocument(rule).toJson() + "]}")},
        {"always without one is a plain allow", A::Always, std::nullopt, wrapped(R"({"behavior":"allow"})")},
        {"deny", A::Deny, rule, wrapped(R"({"behavior":"deny","message":"The user denied this from the notch."})")},
    };
    for (const auto& [name, answer, given, expected] : cases) {
        const QByteArray body = AgentHook::decision(answer, given);
        // Compared as parsed objects, so key order and spacing do not matter. The check below
        // separately requires the body to be a single line.
        EXPECT_EQ(json(body), expected) << name;
        EXPECT_FALSE(body.contains('\n')) << name;
    }
}

// The reply allows the call and returns the whole tool input with new answers. The old "answers"
// object is replaced and not merged, so "old" disappears, while "questions" and "keep" come back
// untouched. The label goes back with its "(Recommended)" marker, although split() takes that off
// for the title.
TEST(AgentHookReplies, AnswersExtendTheToolInput) {
    const QJsonObject input = json(R"({"questions":[{"question":"Q?"}],"answers":{"old":"x"},"keep":1})");
    const QJsonObject reply = json(AgentHook::answered(input, {{"Q?", "A (Recommended)"}, {"R?", "x, y"}}));
    const QJsonObject decision = reply["hookSpecificOutput"].toObject()["decision"].toObject();
    EXPECT_EQ(reply["hookSpecificOutput"].toObject()["hookEventName"].toString(), "PermissionRequest");
    EXPECT_EQ(decision["behavior"].toString(), "allow");
    QJsonObject updated = input;
    updated["answers"] = QJsonObject{{"Q?", "A (Recommended)"}, {"R?", "x, y"}};
    EXPECT_EQ(decision["updatedInput"].toObject(), updated);
}

} // namespace
