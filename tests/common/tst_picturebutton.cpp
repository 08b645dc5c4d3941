/*
 * Checks the look of the picture button by drawing it into an image and reading single pixels. One
 * test presses and releases the mouse to follow the face colour, another uses a plain square as
 * the icon to find where the picture lands, and the last ties the hint to the tooltip.
 */
#include "Icons.h"
#include "PictureButton.h"

#include <QtTest>

namespace {

// A point on the face near the right end, clear of picture and caption.
QColor faceAtRightEnd(PictureButton &button)
{
    const QImage image = button.grab().toImage();
    // On the 170 by 36 button used below this is the point (166, 18).
    return image.pixelColor(button.width() - 4, button.height() / 2);
}

} // namespace

class TestPictureButton : public QObject {
    Q_OBJECT
private slots:
    void orangeOnlyWhilePressed();
    void pictureLeftOfCaption_data();
    void pictureLeftOfCaption();
    void hintIsTheTooltip();
};

void TestPictureButton::orangeOnlyWhilePressed()
{
    PictureButton button(Icons::icon(Icons::Kind::New), "New Configuration");
    button.resize(170, 36);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    const QColor orange(255, 128, 0);
    // The idle face is checked first, so that the orange seen later can only come from the press.
    QVERIFY(faceAtRightEnd(button) != orange);

    // Press and release are sent separately, which keeps the button down while the colour is read.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(button.faceColour(), orange);
    QCOMPARE(faceAtRightEnd(button), orange);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(faceAtRightEnd(button) != orange);
}

void TestPictureButton::pictureLeftOfCaption_data()
{
    QTest::addColumn<bool>("pictureOnly");
    QTest::addColumn<QSize>("size");
    QTest::newRow("step button") << false << QSize(170, 36);
    QTest::newRow("picture only") << true << QSize(50, 50);
}

void TestPictureButton::pictureLeftOfCaption()
{
    QFETCH(bool, pictureOnly);
    QFETCH(QSize, size);

    // The picture is a solid orange square; where it lands shows the layout.
    QPixmap square(64, 64);
    // Nothing presses the button in this test, so orange in the image comes from the picture and
    // not from the face.
    square.fill(QColor(255, 128, 0));
    PictureButton button(QIcon(square), pictureOnly ? QString() : QStringLiteral("Caption"));
    button.setPictureOnly(pictureOnly);
    button.resize(size);
    const QImage image = button.grab().toImage();
    const int middle = size.height() / 2;
    // Without a caption the picture is centred, so (25, 25) is probed on the 50 by 50 button; with
    // one it sits at the left, so (12, 18) is probed.
    QCOMPARE(image.pixelColor(pictureOnly ? size.width() / 2 : 12, middle), QColor(255, 128, 0));
    // Right of the picture lies the caption or, without one, the plain face.
    QVERIFY(image.pixelColor(size.width() - 6, middle) != QColor(255, 128, 0));
}

void TestPictureButton::hintIsTheTooltip()
{
    PictureButton button;
    button.setHint("Close Configurator");
    QCOMPARE(button.toolTip(), QString("Close Configurator"));
    QCOMPARE(button.hint(), QString("Close Configurator"));
}

#include "TestEntry.h"
QTEST_MAIN(TestPictureButton)
#include "tst_picturebutton.moc"
