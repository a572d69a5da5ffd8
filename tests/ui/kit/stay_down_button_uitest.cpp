/*
 * Exercises a latching button made of a face and a check box: a click on either toggles its Value
 * and emits clicked, while setting the value from code does not. With a caption the button looks
 * Inset when down and Raised when up, and with no caption it looks Flat. Property changes are
 * reported by name and can be saved to and loaded from a map.
 */
#include "ui/kit/stay_down_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

void clickFace(StayDownButton& button)
{
    QTest::mouseClick(button.face(), Qt::LeftButton, {}, button.face()->rect().center() - QPoint(10, 0));
}

TEST(StayDownButton, TwoClicksOnTheFaceComeBackAndRaiseTwoClicks)
{
    StayDownButton button(QStringLiteral("Holiday"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicks(&button, &StayDownButton::clicked);

    // The first click latches the button down and ticks the check box, and the second releases
    // both.
    clickFace(button);
    EXPECT_TRUE(button.Value());
    EXPECT_EQ(button.appearance(), StayDownButton::Inset);
    EXPECT_TRUE(button.checkBox()->isChecked());
    clickFace(button);
    EXPECT_FALSE(button.Value());
    EXPECT_EQ(button.appearance(), StayDownButton::Raised);
    EXPECT_FALSE(button.checkBox()->isChecked());
    EXPECT_EQ(clicks.count(), 2);

    // A quick double click arrives as press, release, double click, release: two clicks as well.
    const QPoint at(8, 8);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // Release events carry no held button, while press and double click hold the left button,
        // as real input would.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, button.face()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(button.face(), &event);
    }
    EXPECT_FALSE(button.Value());
    // The double click counts as the second press, so the four events give two clicks and the
    // value ends where it began.
    EXPECT_EQ(clicks.count(), 4);
}

TEST(StayDownButton, CheckBoxSetsTheStateItShows)
{
    StayDownButton button(QStringLiteral("Sick"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicks(&button, &StayDownButton::clicked);
    // Clicking the check box toggles the same Value and emits clicked, just as the face does.
    QTest::mouseClick(button.checkBox(), Qt::LeftButton);
    EXPECT_TRUE(button.Value());
    EXPECT_EQ(button.appearance(), StayDownButton::Inset);
    QTest::mouseClick(button.checkBox(), Qt::LeftButton);
    EXPECT_FALSE(button.Value());
    EXPECT_EQ(clicks.count(), 2);

    // Setting the value from the screen announces no click.
    button.setValue(true);
    EXPECT_TRUE(button.checkBox()->isChecked());
    EXPECT_EQ(clicks.count(), 2);

    button.setCheckBoxVisible(false);
    EXPECT_FALSE(button.checkBox()->isVisible());
}

TEST(StayDownButton, WithoutCaptionItNeverLooksPressedButStillToggles)
{
    StayDownButton swatch;
    swatch.setBackColor(QColor(0xFF, 0xC0, 0xC0));
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    // Without a caption the look stays Flat and frameless even while Value is true.
    EXPECT_EQ(swatch.appearance(), StayDownButton::Flat);
    clickFace(swatch);
    EXPECT_TRUE(swatch.Value());
    EXPECT_EQ(swatch.appearance(), StayDownButton::Flat);
    EXPECT_EQ(swatch.face()->frameShape(), QFrame::NoFrame);

    // A caption given later brings the latched look back.
    swatch.setCaption(QStringLiteral("Other"));
    EXPECT_EQ(swatch.appearance(), StayDownButton::Inset);
    swatch.setCaption(QString());
    EXPECT_EQ(swatch.appearance(), StayDownButton::Flat);
}

TEST(StayDownButton, DisabledFaceDoesNotToggleAndMouseEventsPassOn)
{
    StayDownButton button(QStringLiteral("Other"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy downs(&button, &StayDownButton::mouseDown);
    QSignalSpy ups(&button, &StayDownButton::mouseUp);
    clickFace(button);
    ASSERT_EQ(downs.count(), 1);
    // mouseDown passes 1 for the left button, and one click gives one down and one up.
    EXPECT_EQ(downs.at(0).at(0).toInt(), 1); // left button
    EXPECT_EQ(ups.count(), 1);

    button.setEnabled(false);
    QSignalSpy clicks(&button, &StayDownButton::clicked);
    clickFace(button);
    // A disabled face neither toggles nor emits clicked.
    EXPECT_TRUE(button.Value()) << "unchanged since the enabled click";
    EXPECT_EQ(clicks.count(), 0);
}

TEST(StayDownButton, PropertiesRoundTripButTheValueStartsUp)
{
    StayDownButton button(QStringLiteral("Show No Pay Days"));
    QSignalSpy changes(&button, &StayDownButton::propertyChanged);
    button.setCheckBoxVisible(false);
    button.setForeColor(QColor(Qt::darkBlue));
    button.setValue(true);
    button.setEnabled(false);
    button.setEnabled(true);
    QStringList changed;
    // Each setter emits propertyChanged with the property's name, so Enabled appears twice for its
    // two calls.
    for (const auto& args : changes)
        changed << args.at(0).toString();
    EXPECT_EQ(changed, (QStringList{QStringLiteral("CheckBoxVisible"), QStringLiteral("ForeColor"), QStringLiteral("Value"),
                                    QStringLiteral("Enabled"), QStringLiteral("Enabled")}))
        << "every change is reported for the form to keep";
    const QVariantMap saved = button.saveProperties();
    EXPECT_EQ(saved.value(QStringLiteral("Caption")).toString(), QStringLiteral("Show No Pay Days"));
    // Booleans are saved as 0 or 1.
    EXPECT_EQ(saved.value(QStringLiteral("CheckBoxVisible")).toInt(), 0);
    EXPECT_EQ(saved.value(QStringLiteral("Value")).toInt(), 1);

    StayDownButton loaded;
    loaded.loadProperties(saved);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Show No Pay Days"));
    EXPECT_FALSE(loaded.CheckBoxVisible());
    EXPECT_EQ(loaded.ForeColor(), QColor(Qt::darkBlue));
    // Value is 1 in the map but loads as false: loading restores the other properties and leaves
    // the button up.
    EXPECT_FALSE(loaded.Value());

    // Nothing saved: the defaults (check box shown, enabled).
    StayDownButton fresh;
    fresh.setCheckBoxVisible(false);
    fresh.setEnabled(false);
    // An empty map resets the check box to shown and the button to enabled rather than keeping the
    // earlier settings.
    fresh.loadProperties({});
    EXPECT_TRUE(fresh.CheckBoxVisible());
    EXPECT_TRUE(fresh.isEnabled());
}

} // namespace
} // namespace osp::ui
