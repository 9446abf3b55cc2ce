// A pill registered here alone, under a kind of its own: the island's real views show the face and
// the peek it lends, and follow the changes it publishes, with nothing of the island told about it.
#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "island/CollapsedView.h"
#include "island/NotchView.h"
#include "island/PeekView.h"
#include "support/IslandFixture.h"
#include "ui/Look.h"

#include <QImage>
#include <QLabel>

namespace {

constexpr auto kOwn = Activity::Kind{40};

class FeaturePillTest : public IslandTest {
protected:
    FeaturePillTest() {
        Motion::setSettleAtOnce(true);
        own.setScreen(kScreen);
        own.pointerLocation = [] { return QPointF(-5000, -5000); };
        IslandPill pill;
        pill.kind = kOwn;
        pill.active = [this] { return on; };
        pill.face = [this] {
            PillFace c;
            c.leading = PillFace::Leading::Symbol;
            c.symbol = "star";
            c.leadingColor = Look::named(NamedColor::Yellow);
            c.trailing = live ? PillFace::Trailing::View : PillFace::Trailing::Text;
            c.text = label;
            return c;
        };
        pill.trailingView =
            PillView{[](QWidget* parent) {
                         auto* view = new QLabel(parent);
                         view->setFixedSize(30, 12);
                         return view;
                     },
                     [](QWidget* view, const PillFace& face) { static_cast<QLabel*>(view)->setText(face.text); }};
        pill.watch = [this](QObject* context, const std::function<void()>& notify) {
            QObject::connect(&publisher, &QObject::objectNameChanged, context, notify);
        };
        pill.faceWatch = [this](QObject* context, const std::function<void()>& notify) {
            QObject::connect(&labelPublisher, &QObject::objectNameChanged, context, notify);
        };
        pill.width = 100;
        pill.peek = IslandPill::Peek{"test.ownPeek", [](double notchWidth) { return notchWidth + 200; }, 60,
                                     [](const IslandPill::PeekHost& host, QWidget* parent) {
                                         auto* peek = new QLabel("Own peek", parent);
                                         auto* row = host.pillRow(peek);
                                         row->setGeometry(0, 0, 400, int(host.model.pillHeight()));
                                         return peek;
                                     }};
        activities.add(10, std::move(pill));
    }
    ~FeaturePillTest() override { Motion::setSettleAtOnce(false); }

    void turnOn() {
        on = true;
        publisher.setObjectName("on");
    }
    void relabel(const QString& text) {
        label = text;
        labelPublisher.setObjectName(text);
    }

    static QImage rendered(QWidget& w) {
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        w.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
    // Pixels inside the area close to the colour.
    static int inked(const QImage& image, const QRectF& area, QColor color) {
        int n = 0;
        const QRect box = area.toAlignedRect().intersected(image.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                         std::abs(c.blue() - color.blue()) <
                     60;
            }
        return n;
    }

    bool on = false;
    bool live = false;
    QString label = "42 left";
    QObject publisher, labelPublisher;
    IslandActivities activities;
    NotchModel own{activities};
};

} // namespace

TEST_F(FeaturePillTest, TheClosedPillDrawsTheLentFaceAndFollowsItsChanges) {
    CollapsedView pill(own);
    pill.resize(own.size().toSize());
    pill.show();
    EXPECT_EQ(pill.content().leading, PillFace::Leading::None);

    turnOn();
    ASSERT_EQ(own.activity(), Activity::of(kOwn));
    EXPECT_EQ(own.size().width(), own.notch().width() + 12 + 100);
    pill.resize(own.size().toSize());
    const PillFace c = pill.content();
    EXPECT_EQ(c.leading, PillFace::Leading::Symbol);
    EXPECT_EQ(c.symbol, "star");
    EXPECT_EQ(c.trailing, PillFace::Trailing::Text);
    EXPECT_EQ(c.text, "42 left");
    // The symbol in its colour left of the notch, the text in white right of it; nothing between.
    QImage image = rendered(pill);
    EXPECT_GT(inked(image, pill.leadingRect(), Look::named(NamedColor::Yellow)), 10);
    EXPECT_EQ(inked(image, pill.trailingRect(), Look::named(NamedColor::Yellow)), 0);
    EXPECT_GT(inked(image, pill.trailingRect(), Qt::white), 10);
    const QRectF notch((pill.width() - own.notch().width()) / 2, 0, own.notch().width(), pill.height());
    EXPECT_EQ(inked(image, notch, Qt::white), 0);

    EXPECT_FALSE(pill.trailingView());
    EXPECT_FALSE(pill.redrawing());

    // A change the face alone hears reaches the pill: here its trailing item turns into a live
    // view of the feature's, made then, centred beside the notch and brought up to the face.
    live = true;
    relabel("9 left");
    auto* shown = qobject_cast<QLabel*>(pill.trailingView());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), "9 left");
    EXPECT_NEAR(QRectF(shown->geometry()).center().x(), pill.trailingRect().center().x(), 1);
    EXPECT_NEAR(QRectF(shown->geometry()).center().y(), pill.trailingRect().center().y(), 1);
    EXPECT_EQ(inked(rendered(pill), pill.trailingRect(), Qt::white), 0); // the text is the view's now
    relabel("8 left");
    EXPECT_EQ(pill.trailingView(), shown);
    EXPECT_EQ(shown->text(), "8 left");
    live = false;
    relabel("7 left");
    EXPECT_FALSE(pill.trailingView());
}

TEST_F(FeaturePillTest, TheNotchViewShowsTheLentPeekWithThePillRowOnTop) {
    NotchView view(own);
    view.resize(1512, 700);
    view.show();
    turnOn();
    own.setPeeking(true);
    EXPECT_STREQ(view.faceView()->metaObject()->className(), "CollapsedView");

    // Allowed by its setting, the peek shows at once.
    set("test.ownPeek", true);
    ASSERT_EQ(own.peek(), Activity::of(kOwn));
    EXPECT_EQ(own.size(), QSizeF(own.notch().width() + 200, own.pillHeight() + 60));
    auto* peek = qobject_cast<PeekView*>(view.faceView());
    ASSERT_NE(peek, nullptr);
    EXPECT_EQ(peek->kind(), kOwn);
    auto* content = qobject_cast<QLabel*>(peek->content());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(), "Own peek");
    EXPECT_EQ(content->geometry(), peek->rect());
    EXPECT_EQ(view.islandRect().size(), own.size());
    // The row it was handed is the closed pill of the same model, drawing the lent face.
    auto* row = content->findChild<CollapsedView*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->content().symbol, "star");
    EXPECT_EQ(row->content().text, "42 left");

    own.setPeeking(false);
    EXPECT_STREQ(view.faceView()->metaObject()->className(), "CollapsedView");
}
