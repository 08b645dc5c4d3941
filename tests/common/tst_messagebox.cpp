#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The question with its own answers, as a user meets it: a real box, real keys.
class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void chooseAnswersByKey_data();
    void chooseAnswersByKey();
};

namespace {

// Presses a key in the next box that opens.
void pressInNextBox(Qt::Key key)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, key] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QTest::keyClick(box, key);
    });
    poll->start(10);
}

} // namespace

void TestMessageBox::chooseAnswersByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << 2;
    QTest::newRow("Enter takes the default, Cancel") << int(Qt::Key_Return) << 2;
}

void TestMessageBox::chooseAnswersByKey()
{
    QFETCH(int, key);
    QFETCH(int, answer);
    pressInNextBox(Qt::Key(key));
    QCOMPARE(MessageBox::choose(nullptr, "Replace or append?", {"Replace", "Append", "Cancel"}), answer);
}

#include "TestEntry.h"
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
