#include "ScreenFit.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

constexpr const char *ScrollAreaName = "ScreenFitScroll";

bool fixedSize(const QWidget *window)
{
    return window->minimumSize() == window->maximumSize();
}

// Fits its window once the window's own show handling (which may set its size) is done.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                this, [this] { ScreenFit::fit(m_window); }, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void ScreenFit::install(QWidget *window)
{
    new ShowWatcher(window);
}

void ScreenFit::fit(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame the window system adds, when the window has one yet.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const int roomWidth = available.width() - frame.width();
    const int roomHeight = available.height() - frame.height();
    if (window->width() > roomWidth || window->height() > roomHeight) {
        if (window->layout())
            scrollLayout(window, roomWidth, roomHeight);
        else if (fixedSize(window))
            scrollContent(window, roomWidth, roomHeight);
        else
            window->resize(std::min(window->width(), roomWidth), std::min(window->height(), roomHeight));
    }
    QRect placed = window->frameGeometry();
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               std::max(available.left(), available.right() - placed.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), available.top(),
                              std::max(available.top(), available.bottom() - placed.height() + 1)));
    window->move(placed.topLeft());
}

void ScreenFit::scrollLayout(QWidget *window, int roomWidth, int roomHeight)
{
    // A window whose layout asks for more than the screen: the layout moves onto a page that
    // scrolls, and the window may be as small as the screen.
    const QSize wanted = window->size().expandedTo(window->minimumSizeHint());
    if (!window->findChild<QScrollArea *>(QLatin1String(ScrollAreaName), Qt::FindDirectChildrenOnly) &&
        (window->minimumSizeHint().width() > roomWidth || window->minimumSizeHint().height() > roomHeight)) {
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("ScreenFitPage"));
        // setLayout takes the layout off the window, its widgets with it.
        content->setLayout(window->layout());
        auto *area = new QScrollArea;
        area->setObjectName(QLatin1String(ScrollAreaName));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->viewport()->setAutoFillBackground(false);
        area->setWidget(content);
        auto *outer = new QVBoxLayout(window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(area);
        window->setMinimumSize(0, 0);
        content->show();
        area->show();
    }
    window->resize(std::min(wanted.width(), roomWidth), std::min(wanted.height(), roomHeight));
}

void ScreenFit::scrollContent(QWidget *window, int roomWidth, int roomHeight)
{
    if (window->findChild<QScrollArea *>(QLatin1String(ScrollAreaName), Qt::FindDirectChildrenOnly))
        return;
    // The controls keep their places on a page of the window's size, which now scrolls.
    const QSize page = window->size();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ScreenFitPage"));
    content->setFixedSize(page);
    const QList<QWidget *> children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        const QRect place = child->geometry();
        const bool shown = !child->isHidden();
        child->setParent(content);
        child->setGeometry(place);
        child->setVisible(shown);
    }
    auto *area = new QScrollArea(window);
    area->setObjectName(QLatin1String(ScrollAreaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    const int bar = area->verticalScrollBar()->sizeHint().width();
    const int height = std::min(page.height(), roomHeight);
    const int width = std::min(page.width() + (height < page.height() ? bar : 0), roomWidth);
    // Only the direction that does not fit scrolls; the window's own background shows through.
    area->setHorizontalScrollBarPolicy(width < page.width() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    window->setFixedSize(width, height);
    area->setGeometry(0, 0, width, height);
    area->show();
}
