#include <QtTest>
class TestFParametres : public QObject { Q_OBJECT private slots: void rien() {} };
QTEST_MAIN(TestFParametres)
#include "tst_fparametres.moc"
