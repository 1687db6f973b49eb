// Small helpers the dialogs share.
#pragma once

#include <QString>
#include <string>

// Table texts are UTF-8 bytes.
inline QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }
// Text (group, item) of the text table in the current language.
QString UIText(int group, int item);
