// The Qt side of the library's notifier, declared for its tests.
#pragma once

#include <memory>
#include <string_view>

class QMessageBox;

// True when a QApplication exists and the calling thread is its thread.
bool OvrinCanShowBox();
// The box the notifier shows: a warning with the library's name as its title.
std::unique_ptr<QMessageBox> MakeOvrinBox(std::string_view message);
