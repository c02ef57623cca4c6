// SPDX-License-Identifier: MIT
// Readable GoogleTest failure messages for Qt's strings.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must stand in Qt's own
// namespace where Qt is built with one.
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
QT_END_NAMESPACE
