#pragma once

#include <QDialog>

class LanguageTable;
class PictureButton;
class QLabel;

// The About dialog: what the configurator is, its code, version and manual, and a link to the
// maker's web site. Its captions follow the language (entries 744-748; English as shipped).
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget *parent = nullptr);

    void Set_Lang(const LanguageTable &texts);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void Label4Click();

    QLabel *Image2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label12 = nullptr;
    PictureButton *LbButton1 = nullptr;
};
