#include "forms/Controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextDocument>
#include <QWheelEvent>

namespace {
// A line edit that already has a completer keeps it when it joins a combo box,
// which otherwise builds one of its own for every box. The profile's boxes
// want none, so they all borrow this one for a moment and then drop it.
QCompleter *Borrowed()
{
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(qApp);
    return completer;
}
}

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    auto *edit = new QLineEdit(this);
    edit->setCompleter(Borrowed());
    setLineEdit(edit);  // makes the box editable
    // Typed text stays as typed: no completion from the list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // Enter on a typed text that equals an item would choose that item; a
    // typed text is never a choice, so Enter does nothing here.
    installEventFilter(this);
    edit->installEventFilter(this);
    setMaxVisibleItems(8);
    // The wheel over a box the user is not working in must not take the focus,
    // and so change the box.
    setFocusPolicy(Qt::StrongFocus);
    setCurrentIndex(-1);
    // Filling an empty box makes Qt choose its first item; nothing is chosen
    // until the user picks one, so the list opens on no item and the arrow
    // keys start from the top.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        if (count() == 0)
            textBeforeFill_ = lineEdit()->text();
    });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (first != 0 || last + 1 != count() || itemIndex_ >= 0)
            return;
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
        setEditText(textBeforeFill_);
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (leaving_)
            return;
        itemIndex_ = index;
        emit Change();
    });
    // lineEdit() exists now that the box is editable; typing unchooses the item.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &) {
        itemIndex_ = -1;
        emit Change();
    });
}

bool TComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !view()->isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// Losing the focus (to another control, or to the box's own list as it opens)
// makes Qt look the typed text up in the list and report the item it finds as
// chosen. A typed text is never a choice, so that report is not taken.
void TComboBox::focusOutEvent(QFocusEvent *event)
{
    const QScopedValueRollback<bool> leaving(leaving_, true);
    QComboBox::focusOutEvent(event);
}

void TComboBox::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void TComboBox::SetText(const QString &text)
{
    const QSignalBlocker block(this);
    setEditText(text);
}

void TComboBox::SetItemIndex(int index)
{
    const QSignalBlocker block(this);
    itemIndex_ = (index >= 0 && index < count()) ? index : -1;
    setCurrentIndex(itemIndex_);
    if (itemIndex_ < 0)
        setEditText(QString());
}

void TGroupBox::paintEvent(QPaintEvent *event)
{
    QGroupBox::paintEvent(event);
    if (!hasFocus())
        return;
    // The style marks the focus only once a key has moved it; the group box
    // gets it without one, and the mark must show all the same.
    QStyleOptionGroupBox box;
    initStyleOption(&box);
    QStyleOptionFocusRect mark;
    mark.initFrom(this);
    mark.state |= QStyle::State_KeyboardFocusChange;
    mark.rect = style()->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxFrame, this).adjusted(3, 3, -3, -3);
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, mark);
}

HiddenControlsLeaveTheKeys::HiddenControlsLeaveTheKeys(QWidget *window) : QObject(window), window_(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool HiddenControlsLeaveTheKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    // The hide event comes before Qt looks for the next control to focus.
    auto *control = static_cast<QWidget *>(watched);
    if (!control->isHidden() || control->isWindow() || control->window() != window_
        || window_->focusWidget() != control)
        return false;
    QWidget *container = control->parentWidget();
    if (container->isVisible())
        container->setFocus(Qt::OtherFocusReason);
    return false;
}

MenuBarLetsGoOnAClick::MenuBarLetsGoOnAClick(QMenuBar *bar) : QObject(bar), bar_(bar)
{
    bar->installEventFilter(this);
}

// The menu bar has the focus only while it has the keys: the clicks are
// watched just then.
bool MenuBarLetsGoOnAClick::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == bar_)
            QCoreApplication::instance()->installEventFilter(this);
        break;
    case QEvent::FocusOut:
        if (watched == bar_)
            QCoreApplication::instance()->removeEventFilter(this);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // An open menu takes the click itself.
        if (bar_->hasFocus() && !QApplication::activePopupWidget()) {
            // What Escape does: the keys go back where they were.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar_, &escape);
        }
        break;
    default:
        break;
    }
    return false;
}

bool AltKeysTypeNothing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.front().isPrint();
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString now = Text();
        if (now == last_)
            return;
        last_ = now;
        emit Change();
    });
}

QString TMemo::Text() const
{
    // The raw text keeps what the user typed (a no-break space stays one);
    // only the document's own line separators become CR LF.
    QString text = document()->toRawText();
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n'))
            out += QLatin1String("\r\n");
        else
            out += c;
    }
    return out;
}

void TMemo::SetText(const QString &text)
{
    if (text == Text())
        return;
    // The widget keeps lines apart with "\n"; CR LF and a lone CR or LF all
    // start a new line.
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
}
