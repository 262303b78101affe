#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

// What a command asks of a file dialog.
struct FileDialogRequest
{
    enum Kind { Open, Save };
    Kind kind = Open;
    QString initialDir;
    QString filter;         // "Text (*.ext)"
    QString defaultSuffix;  // added to a name typed without an extension
};

// Shows the dialog modally and returns the chosen path, or nothing when the
// user cancels. Tests answer in place of the window through the handler; an
// empty function restores the real dialog.
std::optional<QString> ChooseFile(const FileDialogRequest &request, QWidget *parent = nullptr);
void SetFileDialogHandler(std::function<std::optional<QString>(const FileDialogRequest &)> handler);

// The real dialog, not yet shown. The open dialog takes the name of a file
// that does not exist, the save dialog replaces a file without asking.
std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest &request, QWidget *parent = nullptr);

// The File menu's open or save dialog: an initial folder that the caller sets
// before each showing, and the name last confirmed.
class TFileDialog
{
public:
    TFileDialog(FileDialogRequest::Kind kind, QString filter, QString defaultExt);

    QString InitialDir;
    QString FileName;

    // True when the user confirmed a name; FileName then holds its full path.
    // A cancel leaves everything as it was.
    bool Execute(QWidget *parent = nullptr);

private:
    FileDialogRequest::Kind kind_;
    QString filter_;
    QString defaultExt_;
};
