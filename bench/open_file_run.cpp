// SPDX-License-Identifier: MIT
// voskelin-open-file [MEGABYTES]: one whole opening of a large text file (10
// MB unless told) in the converter window, on the offscreen platform: the
// file, in lines ended by CR LF, is dropped on the text memo as a file
// manager drops it, read, converted, and both memos painted. Prints the time
// and checks the text that came in; exit status 0 when it is the file's.
// scripts/bench runs it under /usr/bin/time for the peak memory.
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "form1.h"
#include "sample_text.h"
#include "whole_run.h"

int main(int argc, char** argv) {
  voskelin::bench::preferOffscreen();
  QApplication application(argc, argv);
  const long megabytes =
      voskelin::bench::megabytesArgument(argc, argv, "voskelin-open-file [MEGABYTES]");
  if (megabytes == 0) return 2;

  // Lines of ordinary sentences, as a document saved on Windows has them.
  std::string text = voskelin::bench::sampleText(static_cast<size_t>(megabytes) << 20);
  for (size_t i = 80; i + 1 < text.size(); i += 82) {
    text[i] = '\r';
    text[i + 1] = '\n';
  }
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("large.txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size())) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  file.close();
  std::erase(text, '\r');  // the text expected back, as bytes

  QTimer answer;
  voskelin::bench::answerMessageBoxes(answer);

  auto form = std::make_unique<voskelin::Tform1>();
  form->show();
  QApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->memText->viewport(), &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->memText->viewport(), &drop);
  form->memText->viewport()->repaint();
  form->memBinary->viewport()->repaint();
  const qint64 openMs = clock.elapsed();

  // Compared and measured in place: the run's figures are the program's.
  const voskelin::memo::TextStore& opened = form->memText->model().text();
  bool same = opened.size() == static_cast<int>(text.size());
  for (int i = 0; same && i < opened.size(); ++i) {
    same = opened[i] == QLatin1Char(text[static_cast<size_t>(i)]);
  }
  std::printf(
      "%ld MB file: opened, converted and painted in %lld ms (cloud of %lld characters), "
      "text %s\n",
      megabytes, static_cast<long long>(openMs),
      static_cast<long long>(form->memBinary->model().size()),
      same ? "as in the file" : "DIFFERENT");
  return same ? 0 : 1;
}
