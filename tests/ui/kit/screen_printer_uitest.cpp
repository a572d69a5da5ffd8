/*
 * Checks that a window can be drawn off screen to an image, a PDF and a picture file without being
 * shown, using a white window whose layout stretches a black label over it.
 */
#include "ui/kit/screen_printer.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

// A window with a black block on a white ground: drawn, the block must show.
std::unique_ptr<QWidget> blockWindow()
{
    auto window = std::make_unique<QWidget>();
    // Both widgets fill their own background, so the palette colours decide the pixels under test.
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    auto* block = new QLabel(window.get());
    block->setAutoFillBackground(true);
    QPalette dark = block->palette();
    dark.setColor(QPalette::Window, Qt::black);
    block->setPalette(dark);
    block->setMinimumSize(50, 50);
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(block);
    return window;
}

TEST(ScreenPrinter, DrawsAHiddenWindowAtTheSizeAskedAndLeavesItHidden)
{
    auto window = blockWindow();
    const QImage image = renderWindow(window.get(), QSize(320, 200));
    // Dividing by the device pixel ratio compares the size in logical pixels, whatever the screen
    // scale.
    ASSERT_EQ(image.size() / image.devicePixelRatio(), QSize(320, 200));
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(Qt::black))
        << "the layout ran: the block fills the middle";
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(renderWindow(nullptr).isNull());
}

TEST(ScreenPrinter, WritesAPdfAndAPicture)
{
    QTemporaryDir dir;
    auto window = blockWindow();
    const QString pdf = dir.filePath(QStringLiteral("window.pdf"));
    ASSERT_TRUE(printWindowToPdf(window.get(), pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with %PDF-, and the size bound shows that more than a bare header was
    // written.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_GT(file.size(), 1000);

    const QString png = dir.filePath(QStringLiteral("window.png"));
    ASSERT_TRUE(saveWindowPicture(window.get(), png, QSize(200, 100)));
    EXPECT_EQ(QImage(png).size(), QSize(200, 100));
    // A path into a folder that does not exist makes the save return false.
    EXPECT_FALSE(saveWindowPicture(window.get(), dir.filePath(QStringLiteral("no/such/folder/x.png")), QSize(10, 10)));
}

} // namespace
} // namespace osp::ui
