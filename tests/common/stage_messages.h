/*
 * Holds the message and tooltip texts as constants for tests to compare with what the program
 * shows. Each is an inline QString, so the files that include it share one object instead of
 * making their own. They are built at run time during static initialization, so another file's
 * global must not be initialized from them.
 */
#pragma once
// The texts the scheme stages show, as the stage tests, the window tests and
// the report tests expect them: written once.

#include <QString>

namespace expected {

inline const QString kNotReached = "Приточная струя не достигла обслуживаемой зоны";
inline const QString kHeated = "Нагретая приточная струя не достигла обслуживаемой зоны";
// Adjacent literals join with nothing between them, so each piece but the last ends in its own
// space; losing one would fuse two words.
inline const QString kJetMessage = "Приведена скорость приточной струи в месте ее внедрения в "
                                   "обслуживаемую зону, так как она больше скорости воздуха в "
                                   "обратном потоке";
inline const QString kLowMessage = "Воздухораспределитель установлен ниже полувысоты помещения. "
                                   "Недопустимый вариант для схемы В.";
inline const QString kJetTooltip =
    "Максимальная скорость приточного воздуха на входе в обслуживаемую зону, м/с";
inline const QString kReverseTooltip = "Максимальная скорость воздуха в обратном потоке, м/с";
inline const QString kOnCeiling =
    "Данный воздухораспределитель должен быть установлен на потолке, т.е. h0=h";
inline const QString kWarm = "Схема Ж не рекомендуется для подачи нагретого приточного воздуха";
inline const QString kCeilingTip =
    "Расстояние до отрыва настилающейся приточной струи от потолка, м";
inline const QString kGroup1 = "Диффузоры 1ЮВЭ и ЮВЧ при b<0 не предназначены для установки на "
                               "потолке (h0=h). Для установки на потолке используйте диффузоры "
                               "ЮВМ или 2ЮВЭ";
inline const QString kGroup2 = "Для реализации схемы Г выбранные ЖСН должны устанавливаться ниже "
                               "потолка (h0<h). При установке на потолке необходимо выбрать "
                               "вариант настил. - тогда будет реализована схема Д.";

} // namespace expected
