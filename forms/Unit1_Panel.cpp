#include "forms/Unit1.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTabBar>
#include <functional>
#include <initializer_list>

#include "engines/Catalogue.h"
#include "engines/CategoryCodes.h"

namespace {

// Hands every event of the watched object to a function before the object
// sees it; the function returns true to swallow the event.
class EventTap : public QObject
{
public:
    EventTap(QObject *watched, std::function<bool(QObject *, QEvent *)> onEvent)
        : QObject(watched), onEvent_(std::move(onEvent))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return onEvent_(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> onEvent_;
};

// Reports a change of the tab that the user's mouse, wheel or keys caused, and
// none that the program makes with setCurrentIndex: QTabWidget signals both
// alike. So the tab bar and the tab widget handle their input events here,
// with a mark up that the change signal looks for.
class UserTabChange : public QObject
{
public:
    UserTabChange(QTabWidget *tabs, std::function<void()> onUserChange)
        : QObject(tabs), onUserChange_(std::move(onUserChange))
    {
        tabs->installEventFilter(this);
        tabs->tabBar()->installEventFilter(this);
        connect(tabs, &QTabWidget::currentChanged, this, [this] {
            if (handlingInput_)
                onUserChange_();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        if (handlingInput_)
            return false;
        const QScopedValueRollback<bool> mark(handlingInput_, true);
        // Whether it was taken travels in the event's accepted flag, as usual.
        watched->event(event);
        return true;
    }

private:
    std::function<void()> onUserChange_;
    bool handlingInput_ = false;
};

void ShowAt(QWidget *control, int left, int top)
{
    control->move(left, top);
    control->setVisible(true);
}

void ShowLabelAt(QLabel *label, int left, int top, const QString &caption)
{
    ShowAt(label, left, top);
    label->setText(caption);
    label->adjustSize();  // the label is as wide as its caption
}

void TakeCode(const TComboBox *box, const CodeTable &table, QString &code)
{
    if (const std::optional<QString> chosen = table.CodeOfItem(box->ItemIndex()))
        code = *chosen;
}

}  // namespace

void TForm1::SetUpPanel(const NamedChildren &named)
{
    for (int n = 1; n <= EngineCount; ++n) {
        if (NameIsSetting(n))
            EngineBox(n)->setText(TickBoxCaption(n));
        if (const EngineChoices *choices = ChoicesOf(n)) {
            ChoiceBoxes &boxes = choices_[n];
            if (choices->Language)
                boxes.language = named.Get<TComboBox>(choices->Language);
            boxes.category = named.Get<TComboBox>(choices->Category);
            boxes.categoryCaption = QString::fromLatin1(choices->CategoryCaption);
        }
    }

    for (int n = 1; n <= EngineCount; ++n) {
        QCheckBox *box = EngineBox(n);
        new EventTap(box, [this, n](QObject *watched, QEvent *event) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:  // the second press of a double-click
                CheckBoxMouseDown(n, watched, static_cast<QMouseEvent *>(event)->button());
                break;
            case QEvent::KeyPress: {
                // The keys that toggle a focused box act as a left press.
                const auto *key = static_cast<QKeyEvent *>(event);
                if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) && !key->isAutoRepeat())
                    CheckBoxMouseDown(n, watched, Qt::LeftButton);
                break;
            }
            default:
                break;
            }
            return false;
        });
        connect(box, &QCheckBox::clicked, this, [this, n](bool ticked) { CheckBoxClick(n, ticked); });
    }

    new UserTabChange(PageControl1, [this] { PageControl1Change(PageControl1); });

    // Moves count only over the group box's own surface: Qt drops a move over
    // a visible control inside it, the hint included, as that control does not
    // track the mouse.
    GroupBox1->setMouseTracking(true);
    new EventTap(GroupBox1, [this](QObject *watched, QEvent *event) {
        if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            const QPoint at = move->position().toPoint();
            GroupBox1MouseMove(watched, move->modifiers(), at.x(), at.y());
        }
        return false;
    });
}

// ---- The category panel ----------------------------------------------------

// The panel: the choice boxes of every engine, the two captions and the hint.
void TForm1::Hide_All(QObject *)
{
    for (const ChoiceBoxes &boxes : choices_)
        for (TComboBox *box : {boxes.language, boxes.category})
            if (box)
                box->setVisible(false);
    for (QLabel *label : {Label19, Label20, Label46})
        label->setVisible(false);
}

void TForm1::Show_Choices(int N)
{
    const ChoiceBoxes &boxes = choices_[N];
    if (!boxes.category)
        return;
    // With a language to pick, the category stands in the second column.
    const int categoryLeft = boxes.language ? 176 : 16;
    if (boxes.language)
        ShowLabelAt(Label19, 16, 16, QStringLiteral("Language"));
    ShowLabelAt(Label20, categoryLeft, 16, boxes.categoryCaption);
    if (boxes.language)
        ShowAt(boxes.language, 16, 32);
    ShowAt(boxes.category, categoryLeft, 32);
}

// Only the visible text counts; a single blank is text. The language box is
// read first, the category box only when the language has text.
bool TForm1::ChoicesFilled(const ChoiceBoxes &boxes) const
{
    if (boxes.language && boxes.language->Text().isEmpty())
        return false;
    return !boxes.category->Text().isEmpty();
}

void TForm1::PageControl1Change(QObject *Sender)
{
    Hide_All(Sender);
}

void TForm1::GroupBox1MouseMove(QObject *, Qt::KeyboardModifiers, int, int)
{
    Label46->setVisible(false);
}

// ---- Ticking -----------------------------------------------------------------

void TForm1::CheckBoxMouseDown(int N, QObject *Sender, Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton)
        return;
    Save1->setEnabled(true);
    Hide_All(Sender);
    // The box has not changed yet: unticked now means this press ticks it.
    if (!EngineBox(N)->isChecked())
        Show_Choices(N);
}

void TForm1::CheckBoxClick(int N, bool Ticked)
{
    Engines[N].Selected = Ticked;
}

// ---- Select All and Unselect All ----------------------------------------------

void TForm1::Button1Click()
{
    Hide_All(sender());
    Save1->setEnabled(true);
    for (int n = 1; n <= EngineCount; ++n) {
        EngineBox(n)->setChecked(false);
        Engines[n].Selected = false;
    }
}

void TForm1::Button2Click()
{
    Hide_All(sender());
    Label46->setVisible(true);
    Save1->setEnabled(true);
    for (int n = 1; n <= EngineCount; ++n) {
        // An engine that needs a choice is ticked only once its boxes hold
        // text; Select All never unticks it.
        if (choices_[n].category && !ChoicesFilled(choices_[n]))
            continue;
        EngineBox(n)->setChecked(true);
        Engines[n].Selected = true;
    }
}

// ---- Category codes ------------------------------------------------------------

// Only a chosen item changes the code; a typed text leaves it as it was.
void TForm1::AllDeal_CatChange()
{
    TakeCode(AllDeal_Cat, AllDeal_Code_Table, AllDeal_Code);
}

void TForm1::MSN_CatChange()
{
    TakeCode(MSN_Cat, MSN_Code_Table, MSN_Code);
}

void TForm1::whatUseek_CatChange()
{
    TakeCode(whatUseek_Cat, whatUseek_Code_Table, whatUseek_Code);
}
