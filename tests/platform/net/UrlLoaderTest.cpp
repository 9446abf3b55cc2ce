/*
 * These tests drive UrlLoader against a small HTTP server on loopback and check which addresses it
 * asks, how size and time are limited, and how often and on which thread the answer comes. Most of
 * them route canned replies, start transfers through load() with a request from at(), then turn
 * the Qt event loop with QTest::qWaitFor until the counters move. Answers are delivered through
 * that loop, so a result may be read only after waiting. The tests about deadlines also create a
 * manual clock before the loader and follow or advance it by hand.
 */
#include "platform/net/UrlLoader.h"

#include "platform/base/Clock.h"
#include "support/LoopbackHttpServer.h"
#include "support/OffMain.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using Reply = LoopbackHttpServer::Reply;

namespace {

// Shared by the callback and the test. The count tells no answer (0) from one answer and from a
// repeated one (2 or more), which the response alone could not show.
struct Answer {
    int calls = 0;
    UrlLoader::Response response;
};

// Starts a GET and counts the answers it gets.
std::shared_ptr<Answer> load(UrlLoader& loader, const UrlLoader::Request& request, QObject* context = nullptr) {
    // The callback holds its own reference, so an answer that arrives after the test has let go of
    // its pointer still writes to live memory.
    auto answer = std::make_shared<Answer>();
    loader.get(request, context, [answer](const UrlLoader::Response& r) {
        ++answer->calls;
        answer->response = r;
    });
    return answer;
}

// Other tests lean on these defaults: the cap test sends bodies of 1000 and 1001 bytes, and the
// deadline test advances the clock to just before and just after 15 seconds.
UrlLoader::Request at(const QString& url, qint64 maxBytes = 1000) {
    UrlLoader::Request r;
    r.url = QUrl(url);
    r.maxBytes = maxBytes;
    r.timeout = 15;
    return r;
}

} // namespace

TEST(UrlLoader, PlainHttpOnlyToLoopbackUnlessAllowed) {
    struct Case {
        const char* url;
        bool permitted, withPlainHttp;
    };
    // The two flags are the expected results with plain http off and on. Only http addresses
    // outside loopback change between them; file, ftp, data and an https address without a host
    // stay refused either way. "127.0.0.1.example.com" merely begins like a loopback address and
    // is an ordinary host name, so comparing prefixes would wrongly let it through.
    const Case cases[] = {
        {"https://lrclib.net/api/get", true, true},
        {"http://lrclib.net/api/get", false, true},
        {"http://127.0.0.1:8080/x", true, true},
        {"http://127.5.0.1/x", true, true},
        {"http://[::1]:80/x", true, true},
        {"http://localhost/x", true, true},
        {"http://127.0.0.1.example.com/x", false, true},
        {"http://10.0.0.1/x", false, true},
        {"file:///etc/passwd", false, false},
        {"ftp://example.com/a", false, false},
        {"data:text/plain,hi", false, false},
        {"https:///nohost", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlLoader::permitted(QUrl(c.url), false), c.permitted) << c.url;
        EXPECT_EQ(UrlLoader::permitted(QUrl(c.url), true), c.withPlainHttp) << c.url;
    }
}

TEST(UrlLoader, AnswersOnceAndNeverInsideTheCall) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/ok", Reply::json(R"({"a":1})"));
    server.route("/missing", Reply::withStatus(404, "gone"));
    UrlLoader loader;

    const auto ok = load(loader, at(server.base() + "/ok"));
    const auto missing = load(loader, at(server.base() + "/missing"));
    const auto refused = load(loader, at("http://example.com/x"));
    // The event loop has not turned since the three calls, so a sum above 0 would mean a callback
    // ran inside get(). That covers the refused address too, which is settled without waiting for
    // any server.
    EXPECT_EQ(ok->calls + missing->calls + refused->calls, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->calls && missing->calls && refused->calls; }, 5000));

    EXPECT_TRUE(ok->response.ok);
    EXPECT_EQ(ok->response.body, R"({"a":1})");
    // The status is not the loader's business: the body of a 404 still arrives.
    EXPECT_TRUE(missing->response.ok);
    EXPECT_EQ(missing->response.status, 404);
    EXPECT_EQ(missing->response.body, "gone");
    EXPECT_FALSE(refused->response.ok);
    EXPECT_EQ(refused->response.error, "refused");
    EXPECT_TRUE(server.requestsFor("/x").isEmpty());

    settleWorkers(); // a second answer would already be waiting
    // The wait above proved at least one answer for each request, so a total of 3 means exactly
    // one each.
    EXPECT_EQ(ok->calls + missing->calls + refused->calls, 3);
}

TEST(UrlLoader, BodiesOverTheCapAreRefused) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // One byte over the default cap of 1000, while "/fits" sends exactly 1000: the limit itself is
    // still accepted.
    server.route("/declared", Reply::json(QByteArray(1001, 'x')));
    Reply streamed = Reply::json(QByteArray(5000, 'y'));
    streamed.untilClose = true; // no length up front: only counting the bytes catches it
    server.route("/streamed", streamed);
    server.route("/fits", Reply::json(QByteArray(1000, 'z')));
    UrlLoader loader;

    const auto declared = load(loader, at(server.base() + "/declared"));
    const auto stream = load(loader, at(server.base() + "/streamed"));
    const auto fits = load(loader, at(server.base() + "/fits"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return declared->calls && stream->calls && fits->calls; }, 5000));
    EXPECT_FALSE(declared->response.ok);
    EXPECT_EQ(declared->response.error, "too large");
    EXPECT_FALSE(stream->response.ok);
    EXPECT_EQ(stream->response.error, "too large");
    // What had arrived before the cap was passed is dropped, so a caller never sees a truncated
    // body.
    EXPECT_TRUE(stream->response.body.isEmpty());
    EXPECT_TRUE(fits->response.ok);
    EXPECT_EQ(fits->response.body.size(), 1000);
}

TEST(UrlLoader, AHangingServerEndsAtTheDeadline) {
    // Created before the loader so that the transfer's deadline is set on this clock and runs out
    // only through advance(), however long the test really takes.
    ScopedManualClock clock;
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/hang", Reply::hanging());
    UrlLoader loader;

    const auto answer = load(loader, at(server.base() + "/hang"));
    // Waits until the request has reached the server, so what times out below is a transfer
    // waiting for its reply and not one still to be sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsFor("/hang").isEmpty(); }, 5000));
    settleWorkers();
    EXPECT_EQ(answer->calls, 0);
    // 14.9 of the 15 seconds have passed, so nothing may come yet; the further 0.2 makes 15.1 and
    // crosses the deadline.
    clock.clock.advance(14.9);
    settleWorkers();
    EXPECT_EQ(answer->calls, 0);
    clock.clock.advance(0.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->calls == 1; }, 2000));
    EXPECT_FALSE(answer->response.ok);
    EXPECT_EQ(answer->response.error, "timeout");
    settleWorkers();
    EXPECT_EQ(answer->calls, 1);
}

TEST(UrlLoader, RedirectsKeepToTheSameRules) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // The first address is allowed and only the target breaks the plain http rule, hence an error
    // text of its own, "refused redirect", where a refused first address gives "refused".
    server.route("/away", Reply::redirect("http://example.com/x"));
    // This target is plain http as well, but on loopback, so it is followed and the body of "/ok"
    // arrives.
    server.route("/here", Reply::redirect((server.base() + "/ok").toUtf8()));
    server.route("/ok", Reply::json("fine"));
    UrlLoader loader;

    const auto away = load(loader, at(server.base() + "/away"));
    const auto here = load(loader, at(server.base() + "/here"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return away->calls && here->calls; }, 5000));
    EXPECT_FALSE(away->response.ok);
    EXPECT_EQ(away->response.error, "refused redirect");
    EXPECT_TRUE(here->response.ok);
    EXPECT_EQ(here->response.body, "fine");
}

// The test program keeps every loader to this computer: an https host elsewhere, first asked or
// redirected to, is refused before any name is looked up, while loopback still answers.
TEST(UrlLoader, KeptToThisMachineOnlyLoopbackIsAsked) {
    // A fatal check, so the test stops here and sends nothing to example.com if the restriction is
    // not in force.
    ASSERT_TRUE(UrlLoader::keptToThisMachine());
    EXPECT_TRUE(UrlLoader::permitted(QUrl("https://example.com/x"), false)); // the rule itself is unchanged
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/away", Reply::redirect("https://example.com/x"));
    server.route("/ok", Reply::json("fine"));
    UrlLoader loader;

    const auto elsewhere = load(loader, at("https://example.com/x"));
    const auto away = load(loader, at(server.base() + "/away"));
    const auto here = load(loader, at(server.base() + "/ok"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere->calls && away->calls && here->calls; }, 20000));
    EXPECT_EQ(elsewhere->response.error, "refused");
    EXPECT_EQ(away->response.error, "refused redirect");
    EXPECT_TRUE(here->response.ok);
    EXPECT_EQ(here->response.body, "fine");
}

TEST(UrlLoader, NoAnswerAfterTheContextIsGone) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/ok", Reply::json("{}"));
    ScopedManualClock clock;
    UrlLoader loader;
    auto context = std::make_unique<QObject>();
    const auto answer = load(loader, at(server.base() + "/ok"), context.get());
    // No callback will come to wait for in this test, so the number of pending deadlines serves as
    // the sign that the transfer has begun and, at 0, that it has ended.
    ASSERT_EQ(clock.clock.pending(), 1); // the transfer's deadline
    // The loop has not turned since load(), so the context is gone before any answer could have
    // been delivered.
    context.reset();
    // The deadline goes when the transfer ends, answered or not: the reply has come and gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.clock.pending() == 0; }, 5000));
    // Shows that the request did go out, so the missing answer is due to the lost context and not
    // to a transfer that never happened.
    EXPECT_EQ(server.requestsFor("/ok").size(), 1);
    EXPECT_EQ(answer->calls, 0);
}

// This form of get() takes two functions: the first turns the response into a value away from the
// main thread, the second receives that value on the main thread.
TEST(UrlLoader, DecodesOffTheMainThread) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/n", Reply::json("41"));
    UrlLoader loader;
    QThread* decodedOn = nullptr;
    std::optional<int> result;
    QThread* doneOn = nullptr;
    loader.get(
        at(server.base() + "/n"), nullptr,
        [&decodedOn](const UrlLoader::Response& r) {
            decodedOn = QThread::currentThread();
            // "41" becomes 42, so the final check also proves that the returned value, not the raw
            // body, was passed on.
            return r.body.toInt() + 1;
        },
        [&](int v) {
            result = v;
            doneOn = QThread::currentThread();
        });
    // The result is set only after decoding has returned, so once it is there decodedOn has been
    // written and can be read here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    EXPECT_EQ(*result, 42);
    EXPECT_NE(decodedOn, QThread::currentThread());
    EXPECT_EQ(doneOn, QThread::currentThread());
}
