// Answers the modal boxes and file dialogs that the commands open, as a user would:
// message boxes are read and confirmed, file dialogs get the next queued path.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QFileDialog;
class QMessageBox;

class ModalAnswerer {
public:
    ModalAnswerer();

    // The next file dialog accepts path; an empty path cancels it.
    void QueueFile(const std::string& path) { m_files.push_back(path); }

    struct OfferedFile {
        std::string name;    // the path the dialog offered when it opened
        std::string suffix;  // its default extension
        std::string filters; // its filters, joined by ';;'
    };

    std::vector<std::string> messages;  // texts of the message boxes, in order
    std::vector<OfferedFile> offered;   // one entry per file dialog
    std::function<void()> onMessageBox; // runs while a message box is up, before it closes

private:
    void Answer();
    void AnswerMessageBox(QMessageBox& box);
    void AnswerFileDialog(QFileDialog& dialog);

    QTimer m_timer;
    QPointer<QWidget> m_pAnswered; // the file dialog whose answer is on its way
    std::deque<std::string> m_files;
};
