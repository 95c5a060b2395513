#pragma once

#include <QObject>
#include <QString>

namespace lintaro::platform {

// The user's decimal separator: the numeric locale's, "." when none can be
// read; read again whenever the application receives a locale change.
class TRegionalSettings : public QObject {
    Q_OBJECT
public:
    explicit TRegionalSettings(QObject* parent = nullptr);
    QString DecimalSeparator() const { return DecimalSeparator_; }

signals:
    void DecimalSeparatorChanged(const QString& separator);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Read();
    QString DecimalSeparator_;
};

}  // namespace lintaro::platform
