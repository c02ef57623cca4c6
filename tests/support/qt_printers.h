// SPDX-License-Identifier: MIT
// Readable GoogleTest failure messages for Qt's strings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads sit in the namespace of
// Qt's types, which a Qt build may set.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& Text, std::ostream* Out) {
  *Out << '"' << Text.toStdString() << '"';
}
inline void PrintTo(const QStringList& List, std::ostream* Out) {
  *Out << '{';
  for (qsizetype i = 0; i < List.size(); ++i)
    *Out << (i ? ", \"" : "\"") << List[i].toStdString() << '"';
  *Out << '}';
}
// Bytes as a C string literal would write them.
inline void PrintTo(const QByteArray& Bytes, std::ostream* Out) {
  *Out << '"';
  for (const char byte : Bytes) {
    // A plain char may be negative from 0x80 up, and the shift below would then index before kHex.
    const auto code = static_cast<unsigned char>(byte);
    if (byte == '"' || byte == '\\') {
      *Out << '\\' << byte;
    } else if (code >= 0x20 && code < 0x7F) {
      *Out << byte;
    } else {
      // A line feed, 0x0A, splits into 0 and 10 and prints as \x0A.
      static constexpr char kHex[] = "0123456789ABCDEF";
      *Out << "\\x" << kHex[code >> 4] << kHex[code & 0xF];
    }
  }
  *Out << '"';
}
QT_END_NAMESPACE
