#pragma once
// A sequential Qt device that gives its bytes at most a piece at a time and
// then ends, as a pipe or a socket gives what has come so far.
#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <utility>

namespace scrview_test {

class PieceDevice : public QIODevice {
 public:
  PieceDevice(QByteArray bytes, qint64 piece) : bytes_(std::move(bytes)), piece_(piece) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 most) override {
    if (at_ == bytes_.size()) return -1;  // the end
    const qint64 n = std::min({most, piece_, static_cast<qint64>(bytes_.size()) - at_});
    std::memcpy(data, bytes_.constData() + at_, static_cast<size_t>(n));
    at_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray bytes_;
  qint64 piece_;
  qint64 at_ = 0;
};

}  // namespace scrview_test
