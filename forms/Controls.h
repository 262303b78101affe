#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QString>
#include <QtGlobal>

// Combo box with an editable text part, as the profile and the category panel
// use it:
// - ItemIndex() is the chosen item, and becomes -1 as soon as the user types;
// - Change() is raised only for the user's typing or picking, never for the
//   program's own SetText()/SetItemIndex();
// - Enter never adds the typed text to the list;
// - leaving the box never chooses the item whose text was typed;
// - the mouse wheel changes the item only while the box has the focus.
class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    QString Text() const { return currentText(); }
    // Sets the edit text from code; the chosen item stays as it was.
    void SetText(const QString &text);

    int ItemIndex() const { return itemIndex_; }
    // Chooses an item from code (-1: none); the text follows a real item.
    void SetItemIndex(int index);

signals:
    void Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int itemIndex_ = -1;
    bool fromCode_ = false;
    bool leaving_ = false;
    QString textBeforeFill_;
};

// Multi-line edit whose text holds CR LF between its lines, as the profile,
// the submit addresses and the project file expect.
// Change() is raised whenever the text really changes: typing, or SetText()
// with a different text.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);

signals:
    void Change();

private:
    QString last_;
};

// Tick box whose whole rectangle reacts to the mouse, not only the tick and
// its caption: the boxes are wider than their captions in our font.
class TCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// Group box that can hold the focus itself, and shows that it has it: a
// control hidden inside it while it has the keys leaves them here, where no
// key changes anything (see HiddenControlsLeaveTheKeys). Neither Tab nor a
// click gives it the focus; Tab from it goes on in the keyboard order.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    // QGroupBox would hand the focus on to a control inside it.
    void focusInEvent(QFocusEvent *event) override { QWidget::focusInEvent(event); }
    void paintEvent(QPaintEvent *event) override;
};

// A control hidden while it has its window's keys hands them to the control
// it sits in (the category panel's boxes: to the group box), where no key
// changes a setting. Qt would give them to the next control in the keyboard
// order, with no mark to show it, so a Space there ticked an engine unseen;
// with the window inactive at that moment (a file dialog just closed) it does
// the same once the window is active again. Taken at the hide itself, this
// holds for every command that hides a control, and in both cases: the
// window gives the keys back where they were left. A page that is left takes
// its controls along; the tabs give the keys to the page shown next.
class HiddenControlsLeaveTheKeys : public QObject
{
public:
    // Watches the controls of that window; installed on the application.
    explicit HiddenControlsLeaveTheKeys(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
};

// A lone Alt gives the keys to the menu bar, whose first menu then shows
// marked (AppStyle): the arrow keys, Enter and Escape work the menus, and
// letters type nothing. Escape or a choice ends that and gives the keys back
// to the control that had them; Qt ends it on a click only where the click
// moves the focus. Here any click does, one on a label, a page or a button
// that takes no focus included, so the mark never stays while the user works
// with the mouse and types on.
class MenuBarLetsGoOnAClick : public QObject
{
public:
    explicit MenuBarLetsGoOnAClick(QMenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenuBar *bar_;
};

// Keeps Alt with a character key from becoming text in any control of the
// application: such a key is a command (the menus have no access letters, so
// it opens nothing), never typing. Installed on the application object, so
// every edit, memo and combo box, whatever its class, is covered. Alt with
// Ctrl is left alone: some keyboards type characters with it (AltGr).
class AltKeysTypeNothing : public QObject
{
public:
    explicit AltKeysTypeNothing(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The widgets below a root by object name, found in one walk of the tree, so
// that binding many of them by name costs no search each.
class NamedChildren
{
public:
    explicit NamedChildren(const QWidget *root)
    {
        for (QWidget *child : root->findChildren<QWidget *>())
            if (!child->objectName().isEmpty())
                byName_.insert(child->objectName(), child);
    }

    // The child with that name and class. A layout that lacks it is a fault
    // of the program, which stops at once.
    template <class T>
    T *Get(const char *name) const
    {
        T *child = qobject_cast<T *>(byName_.value(QLatin1String(name)));
        if (!child)
            qFatal("The layout has no %s named %s", T::staticMetaObject.className(), name);
        return child;
    }

private:
    QHash<QString, QWidget *> byName_;
};
