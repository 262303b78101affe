#include "forms/Unit1.h"

void TForm1::ReadEngine(QObject *)
{
}
