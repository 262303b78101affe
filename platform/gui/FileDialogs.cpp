/*
 * Lets commands ask for a file: ChooseFile sends a FileDialogRequest either to the test handler
 * set by SetFileDialogHandler or to a Qt dialog built by MakeFileDialog and shown modally.
 * TFileDialog wraps ChooseFile for the File menu and keeps the initial folder and the last
 * confirmed name between showings.
 */
#include "platform/gui/FileDialogs.h"

#include <QFileDialog>

namespace {
std::function<std::optional<QString>(const FileDialogRequest &)> &Handler()
{
    static std::function<std::optional<QString>(const FileDialogRequest &)> handler;
    return handler;
}
}

void SetFileDialogHandler(std::function<std::optional<QString>(const FileDialogRequest &)> handler)
{
    Handler() = std::move(handler);
}

std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest &request, QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), request.initialDir, request.filter);
    // The platform's own dialog may refuse a missing file in the open dialog
    // or insist on asking before a file is replaced; ours does neither.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // AnyFile accepts a name that does not exist yet, in the open dialog as well as the save
    // dialog.
    dialog->setFileMode(QFileDialog::AnyFile);
    if (request.kind == FileDialogRequest::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    dialog->setDefaultSuffix(request.defaultSuffix);
    return dialog;
}

std::optional<QString> ChooseFile(const FileDialogRequest &request, QWidget *parent)
{
    // When a test handler is set, it alone answers: no dialog is made and parent is not passed to
    // it.
    if (Handler())
        return Handler()(request);
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, parent);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    // An accepted dialog with no selected path counts as a cancel.
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

TFileDialog::TFileDialog(FileDialogRequest::Kind kind, QString filter, QString defaultExt)
    : kind_(kind), filter_(std::move(filter)), defaultExt_(std::move(defaultExt))
{
}

bool TFileDialog::Execute(QWidget *parent)
{
    // The braces fill FileDialogRequest in its field order: kind, initialDir, filter,
    // defaultSuffix.
    const std::optional<QString> chosen = ChooseFile({kind_, InitialDir, filter_, defaultExt_}, parent);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}
