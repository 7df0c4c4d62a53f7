#include <QtTest>
class TestLecture : public QObject { Q_OBJECT private slots: void rien() {} };
QTEST_GUILESS_MAIN(TestLecture)
#include "tst_lecture.moc"
