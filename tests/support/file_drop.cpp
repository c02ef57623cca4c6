// SPDX-License-Identifier: MIT
#include "file_drop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "lazy_memo.h"

namespace voskelin::testing {

// Plays a file drop as two events to the memo's viewport, the drag entering and then the drop.
// They are sent, not posted, since both point to data on this function's stack.
void dropFiles(memo::LazyMemo* Memo, const QStringList& Paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : Paths) urls.append(QUrl::fromLocalFile(path));
  data.setUrls(urls);
  data.setText(Paths.join('\n'));
  const QPointF at(10, 10);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Memo->viewport(), &enter);
  // A refused drag returns here, with no drop sent.
  ASSERT_TRUE(enter.isAccepted()) << "the memo takes files";
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Memo->viewport(), &drop);
}

}  // namespace voskelin::testing
