#include "forms/Unit1.h"

void TForm1::Hide_All(QObject *)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             Excite_Lang, Excite_Cat, Yellow_Cat, Shopping_Cat, Magellan_Lang, Magellan_Cat, WebCraw_Lang,
             WebCraw_Cat, Jayde_Cat, AllDeal_Cat, TotalSeek_Cat, MSN_Cat, whatUseek_Cat, Label19, Label20, Label46})
        w->setVisible(false);
}
