#pragma once

#include <QBoxLayout>
#include <QColor>
#include <QIcon>
#include <QPushButton>

// A push button with a picture left of a left-aligned caption, or a picture alone. Its face
// lightens while the mouse is over it and turns orange while it is pressed; the hint is the
// tooltip.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
    PictureButton(const QIcon &picture, const QString &caption, QWidget *parent = nullptr);
    // A button of a window's row of buttons: named, of the row's size, never the default button,
    // appended to the row.
    static PictureButton *inRow(QBoxLayout *row, QWidget *parent, const char *name, const QIcon &picture,
                                QSize size);

    void setPicture(const QIcon &picture);
    QIcon picture() const { return icon(); }

    // Without a caption the picture fills the button, centred.
    void setPictureOnly(bool pictureOnly);
    bool isPictureOnly() const { return pictureOnly; }

    void setHint(const QString &hint) { setToolTip(hint); }
    QString hint() const { return toolTip(); }

    // The colour the face is painted in right now.
    QColor faceColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect pictureRect() const;
    int pictureSide() const;

    bool pictureOnly = false;
    bool hovered = false;
};
