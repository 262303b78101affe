// The submit run on the "Submit Now!" page: "Submit", "Next", "Stop", the
// timer's tick and the browser's progress. The run itself is SubmitRun; the
// handlers here join it to the window's controls.

#include "forms/Unit1.h"

#include "engines/SubmitRun.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/WebEngineBrowser.h"

namespace {

class PageView : public RunView
{
public:
    explicit PageView(TForm1 *form) : f_(form) {}
    void ShowEngine(const QString &text) override { f_->Label18->setText(text); }
    void ShowSeconds(const QString &text) override { f_->Label33->setText(text); }
    void ShowMinutes(const QString &text) override { f_->Label36->setText(text); }
    void ShowHours(const QString &text) override { f_->Label37->setText(text); }
    void EnableSubmit(bool enabled) override { f_->SpeedButton1->setEnabled(enabled); }
    void EnableStop(bool enabled) override { f_->SpeedButton5->setEnabled(enabled); }
    void EnableNext(bool enabled) override { f_->SpeedButton2->setEnabled(enabled); }
    void SetProgress(int position) override { f_->ProgressBar1->setValue(position); }
    int Progress() const override { return f_->ProgressBar1->value(); }
    void ShowPercent(const QString &text) override { f_->Label44->setText(text); }

private:
    TForm1 *f_;
};

}  // namespace

// Made with the window; the browser engine itself only by the first load.
struct TForm1::RunParts
{
    explicit RunParts(TForm1 *form) : view(form), browser(form->WebBrowser1), run(form->Run, form->Engines, browser, view)
    {
        browser.OnProgressChange = [form](int32_t Progress, int32_t ProgressMax) {
            form->WebBrowser1ProgressChange(form, Progress, ProgressMax);
        };
    }

    PageView view;
    WebEngineBrowser browser;
    SubmitRun run;
};

void TForm1::RunPartsDeleter::operator()(RunParts *parts) const
{
    delete parts;
}

void TForm1::SetUpRun()
{
    run_.reset(new RunParts(this));
}

void TForm1::SpeedButton1Click()
{
    RunGuarded([this] {
        Full_Name = First_Name->text() + QStringLiteral(" ") + Last_Name->text();
        ReadEngine(this);
        run_->run.Submit();
    });
}

void TForm1::SpeedButton2Click()
{
    RunGuarded([this] { run_->run.Next(); });
}

void TForm1::SpeedButton5Click()
{
    RunGuarded([this] { run_->run.Stop(); });
}

void TForm1::Timer1Timer()
{
    // The tick runs after the timer's own call has returned: a timer does not
    // fire again while its call is still on the stack, and the error box of a
    // failed tick holds it there for as long as the box is open. Queued, the
    // ticks go on behind the box and the run keeps moving.
    QMetaObject::invokeMethod(this, [this] { RunGuarded([this] { run_->run.Tick(); }); }, Qt::QueuedConnection);
}

void TForm1::WebBrowser1ProgressChange(QObject *, int Progress, int ProgressMax)
{
    run_->run.ProgressChange(Progress, ProgressMax);
}
