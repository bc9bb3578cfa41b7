/*
 * Holds two complete project files as string constants, so a reader of version 1 can be tested
 * without running the program that wrote them. Inputs are kept as text in the writing of the
 * room's "locale", while results pair such a text with a plain JSON number: "-0,5" beside -0.5.
 * The "distances" list uses points in both files, since its commas separate the items. Every room
 * also carries box values its model does not take, such as a 600, b 300 and length 1000 beside the
 * size 200х100, which a reader has to drop. The v1 delimiter is needed because texts like "Lp(А)"
 * contain the bracket and quote that would end a plain raw string.
 */
#pragma once
// Project files of the first version, as the program of that version wrote
// them under a decimal-comma and a decimal-point locale: three rooms of the
// demo catalog (a list size with its noise and the norm check, a typed
// A × B with hоз = 1,8, a length), t0 = 17,5 typed in each.

inline constexpr char kVersion1RuRu[] = R"v1({
    "format": "vindral-project",
    "version": 1,
    "author": "",
    "catalog": {
        "bytes": 74911,
        "modified": "2027-01-04T20:49:22.666",
        "records": 31
    },
    "name": "",
    "note": "",
    "rooms": [
        {
            "acoustic": {
                "levels": [
                    {
                        "kind": "value",
                        "text": "66",
                        "value": 66
                    },
                    {
                        "kind": "value",
                        "text": "53",
                        "value": 53
                    },
                    {
                        "kind": "value",
                        "text": "59",
                        "value": 59
                    },
                    {
                        "kind": "value",
                        "text": "55",
                        "value": 55
                    },
                    {
                        "kind": "value",
                        "text": "46",
                        "value": 46
                    },
                    {
                        "kind": "value",
                        "text": "35",
                        "value": 35
                    },
                    {
                        "kind": "value",
                        "text": "21",
                        "value": 21
                    },
                    {
                        "kind": "value",
                        "text": "17",
                        "value": 17
                    },
                    {
                        "kind": "value",
                        "text": "55",
                        "value": 55
                    }
                ],
                "notes": [
                ]
            },
            "air": {
                "air_mode": true,
                "distance": {
                    "text": "",
                    "value": null
                },
                "distance_kind": "separation",
                "distance_shown": false,
                "dtx": {
                    "text": "-0,5",
                    "value": -0.5
                },
                "dtx_shown": true,
                "loss": {
                    "text": "52",
                    "value": 52
                },
                "notes": [
                ],
                "plot": null,
                "result_note": "",
                "scheme": "А",
                "velocity": {
                    "text": "0,76",
                    "value": 0.76
                },
                "velocity_kind": "jet"
            },
            "count": 2,
            "inputs": {
                "a": "600",
                "acoustic_panel": true,
                "b": "300",
                "device_count": "4",
                "distances": "1.7, 2.2, 3.5",
                "flow_regulator": "",
                "isothermal": false,
                "jet_form": "Компактная 0°",
                "journal_panel": false,
                "length": "1000",
                "loss_only_flow": "1000",
                "model": "РВС",
                "plenum": "Нет",
                "report_title": "Заголовок расчета",
                "room_a": "10",
                "room_b": "10",
                "room_h": "5",
                "room_type": "Помещение с небольшим количеством людей",
                "scheme": "А",
                "scheme_inputs": {
                    "L0": "450",
                    "a": "5",
                    "alfa": "-20",
                    "b": "5",
                    "h": "5",
                    "h0": "4",
                    "hoz": "2",
                    "t0": "17,5",
                    "toz": "22"
                },
                "size": "200х100",
                "type": "Решетки"
            },
            "locale": "ru_RU",
            "name": "Офис",
            "norms_checked": true,
            "number": "101",
            "time": "2027-01-04T20:54:59.811",
            "verdicts": [
                {
                    "limit": "",
                    "mark": "",
                    "outcome": "not-judged",
                    "quantity": "Vx",
                    "source": "",
                    "text": "не проверяется: допустимая скорость не задана",
                    "unit": "м/с",
                    "value": "0,76"
                },
                {
                    "limit": "1,5",
                    "mark": "✓",
                    "outcome": "within",
                    "quantity": "Δtx",
                    "source": "СНиП 41-01-2003, приложение Д, таблица Д.1 (та же таблица — в СП 60.13330); допустимые, жилые, общественные, административно-бытовые, в зоне прямого воздействия струи, охлажденный воздух, Δt2",
                    "text": "в норме",
                    "unit": "°C",
                    "value": "-0,5"
                },
                {
                    "limit": "63",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(63 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 3 дБ",
                    "unit": "дБ",
                    "value": "66"
                },
                {
                    "limit": "52",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(125 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 1 дБ",
                    "unit": "дБ",
                    "value": "53"
                },
                {
                    "limit": "45",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(250 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 14 дБ",
                    "unit": "дБ",
                    "value": "59"
                },
                {
                    "limit": "39",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(500 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 16 дБ",
                    "unit": "дБ",
                    "value": "55"
                },
                {
                    "limit": "35",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(1000 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 11 дБ",
                    "unit": "дБ",
                    "value": "46"
                },
                {
                    "limit": "32",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(2000 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 3 дБ",
                    "unit": "дБ",
                    "value": "35"
                },
                {
                    "limit": "30",
                    "mark": "✓",
                    "outcome": "within",
                    "quantity": "Lp(4000 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "в норме",
                    "unit": "дБ",
                    "value": "21"
                },
                {
                    "limit": "28",
                    "mark": "✓",
                    "outcome": "within",
                    "quantity": "Lp(8000 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "в норме",
                    "unit": "дБ",
                    "value": "17"
                },
                {
                    "limit": "40",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(А)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 15 дБ(А)",
                    "unit": "дБ(А)",
                    "value": "55"
                }
            ]
        },
        {
            "acoustic": null,
            "air": {
                "air_mode": true,
                "distance": {
                    "text": "2",
                    "value": 2
                },
                "distance_kind": "separation",
                "distance_shown": true,
                "dtx": {
                    "text": "-2,5",
                    "value": -2.5
                },
                "dtx_shown": true,
                "loss": {
                    "text": "1",
                    "value": 1
                },
                "notes": [
                ],
                "plot": null,
                "result_note": "",
                "scheme": "А",
                "velocity": {
                    "text": "0,36",
                    "value": 0.36
                },
                "velocity_kind": "jet"
            },
            "count": 1,
            "inputs": {
                "a": "600",
                "acoustic_panel": true,
                "b": "300",
                "device_count": "4",
                "distances": "1.7, 2.2, 3.5",
                "flow_regulator": "b=0°",
                "isothermal": false,
                "jet_form": "0°/0°",
                "journal_panel": false,
                "length": "1000",
                "loss_only_flow": "1000",
                "model": "РВД",
                "plenum": "",
                "report_title": "Заголовок расчета",
                "room_a": "10",
                "room_b": "10",
                "room_h": "5",
                "room_type": "Помещение с небольшим количеством людей",
                "scheme": "А",
                "scheme_inputs": {
                    "L0": "450",
                    "a": "5",
                    "alfa": "-20",
                    "b": "5",
                    "h": "5",
                    "h0": "4",
                    "hoz": "1,8",
                    "t0": "17,5",
                    "toz": "22"
                },
                "size": "",
                "type": "Решетки"
            },
            "locale": "ru_RU",
            "name": "Зал",
            "norms_checked": true,
            "number": "102",
            "time": "2027-01-04T20:54:59.811",
            "verdicts": [
                {
                    "limit": "",
                    "mark": "",
                    "outcome": "not-judged",
                    "quantity": "Vx",
                    "source": "",
                    "text": "не проверяется: допустимая скорость не задана",
                    "unit": "м/с",
                    "value": "0,36"
                },
                {
                    "limit": "1,5",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Δtx",
                    "source": "СНиП 41-01-2003, приложение Д, таблица Д.1 (та же таблица — в СП 60.13330); допустимые, жилые, общественные, административно-бытовые, в зоне прямого воздействия струи, охлажденный воздух, Δt2",
                    "text": "превышение на 1 °C",
                    "unit": "°C",
                    "value": "-2,5"
                },
                {
                    "limit": "40",
                    "mark": "?",
                    "outcome": "not-checked",
                    "quantity": "Lp(А)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "не проверено: акустический расчет не выполнен",
                    "unit": "дБ(А)",
                    "value": ""
                }
            ]
        },
        {
            "acoustic": null,
            "air": {
                "air_mode": true,
                "distance": {
                    "text": "",
                    "value": null
                },
                "distance_kind": "separation",
                "distance_shown": false,
                "dtx": {
                    "text": "-0,5",
                    "value": -0.5
                },
                "dtx_shown": true,
                "loss": {
                    "text": "13",
                    "value": 13
                },
                "notes": [
                ],
                "plot": null,
                "result_note": "",
                "scheme": "А",
                "velocity": {
                    "text": "0,58",
                    "value": 0.58
                },
                "velocity_kind": "jet"
            },
            "count": 1,
            "inputs": {
                "a": "600",
                "acoustic_panel": true,
                "b": "300",
                "device_count": "4",
                "distances": "1.7, 2.2, 3.5",
                "flow_regulator": "b=0°",
                "isothermal": false,
                "jet_form": "",
                "journal_panel": false,
                "length": "1500",
                "loss_only_flow": "1000",
                "model": "ЩЛ",
                "plenum": "",
                "report_title": "Заголовок расчета",
                "room_a": "10",
                "room_b": "10",
                "room_h": "5",
                "room_type": "Помещение с небольшим количеством людей",
                "scheme": "А",
                "scheme_inputs": {
                    "L0": "450",
                    "a": "5",
                    "alfa": "-20",
                    "b": "5",
                    "h": "5",
                    "h0": "4",
                    "hoz": "1,8",
                    "t0": "17,5",
                    "toz": "22"
                },
                "size": "",
                "type": "Щелевые"
            },
            "locale": "ru_RU",
            "name": "Коридор",
            "norms_checked": true,
            "number": "103",
            "time": "2027-01-04T20:54:59.811",
            "verdicts": [
                {
                    "limit": "",
                    "mark": "",
                    "outcome": "not-judged",
                    "quantity": "Vx",
                    "source": "",
                    "text": "не проверяется: допустимая скорость не задана",
                    "unit": "м/с",
                    "value": "0,58"
                },
                {
                    "limit": "1,5",
                    "mark": "✓",
                    "outcome": "within",
                    "quantity": "Δtx",
                    "source": "СНиП 41-01-2003, приложение Д, таблица Д.1 (та же таблица — в СП 60.13330); допустимые, жилые, общественные, административно-бытовые, в зоне прямого воздействия струи, охлажденный воздух, Δt2",
                    "text": "в норме",
                    "unit": "°C",
                    "value": "-0,5"
                },
                {
                    "limit": "40",
                    "mark": "?",
                    "outcome": "not-checked",
                    "quantity": "Lp(А)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "не проверено: акустический расчет не выполнен",
                    "unit": "дБ(А)",
                    "value": ""
                }
            ]
        }
    ]
}
)v1";

// The same three rooms as in kVersion1RuRu, differing only in the decimal separator of the texts,
// the "locale" of each room and the "time" stamps. The version test compares the inputs and
// numeric results of the two files after opening, so a changed input or result value in one has to
// be changed in the other as well. For example, t0 is "17.5" here and "17,5" there, and both must
// be read as 17.5; likewise hoz "1.8" and "1,8" in the second and third rooms. The numbers under
// "value" in the results are identical in both, as JSON knows only the decimal point.
inline constexpr char kVersion1EnUs[] = R"v1({
    "format": "vindral-project",
    "version": 1,
    "author": "",
    "catalog": {
        "bytes": 74911,
        "modified": "2027-01-04T20:49:22.666",
        "records": 31
    },
    "name": "",
    "note": "",
    "rooms": [
        {
            "acoustic": {
                "levels": [
                    {
                        "kind": "value",
                        "text": "66",
                        "value": 66
                    },
                    {
                        "kind": "value",
                        "text": "53",
                        "value": 53
                    },
                    {
                        "kind": "value",
                        "text": "59",
                        "value": 59
                    },
                    {
                        "kind": "value",
                        "text": "55",
                        "value": 55
                    },
                    {
                        "kind": "value",
                        "text": "46",
                        "value": 46
                    },
                    {
                        "kind": "value",
                        "text": "35",
                        "value": 35
                    },
                    {
                        "kind": "value",
                        "text": "21",
                        "value": 21
                    },
                    {
                        "kind": "value",
                        "text": "17",
                        "value": 17
                    },
                    {
                        "kind": "value",
                        "text": "55",
                        "value": 55
                    }
                ],
                "notes": [
                ]
            },
            "air": {
                "air_mode": true,
                "distance": {
                    "text": "",
                    "value": null
                },
                "distance_kind": "separation",
                "distance_shown": false,
                "dtx": {
                    "text": "-0.5",
                    "value": -0.5
                },
                "dtx_shown": true,
                "loss": {
                    "text": "52",
                    "value": 52
                },
                "notes": [
                ],
                "plot": null,
                "result_note": "",
                "scheme": "А",
                "velocity": {
                    "text": "0.76",
                    "value": 0.76
                },
                "velocity_kind": "jet"
            },
            "count": 2,
            "inputs": {
                "a": "600",
                "acoustic_panel": true,
                "b": "300",
                "device_count": "4",
                "distances": "1.7, 2.2, 3.5",
                "flow_regulator": "",
                "isothermal": false,
                "jet_form": "Компактная 0°",
                "journal_panel": false,
                "length": "1000",
                "loss_only_flow": "1000",
                "model": "РВС",
                "plenum": "Нет",
                "report_title": "Заголовок расчета",
                "room_a": "10",
                "room_b": "10",
                "room_h": "5",
                "room_type": "Помещение с небольшим количеством людей",
                "scheme": "А",
                "scheme_inputs": {
                    "L0": "450",
                    "a": "5",
                    "alfa": "-20",
                    "b": "5",
                    "h": "5",
                    "h0": "4",
                    "hoz": "2",
                    "t0": "17.5",
                    "toz": "22"
                },
                "size": "200х100",
                "type": "Решетки"
            },
            "locale": "en_US",
            "name": "Офис",
            "norms_checked": true,
            "number": "101",
            "time": "2027-01-04T20:54:59.839",
            "verdicts": [
                {
                    "limit": "",
                    "mark": "",
                    "outcome": "not-judged",
                    "quantity": "Vx",
                    "source": "",
                    "text": "не проверяется: допустимая скорость не задана",
                    "unit": "м/с",
                    "value": "0.76"
                },
                {
                    "limit": "1.5",
                    "mark": "✓",
                    "outcome": "within",
                    "quantity": "Δtx",
                    "source": "СНиП 41-01-2003, приложение Д, таблица Д.1 (та же таблица — в СП 60.13330); допустимые, жилые, общественные, административно-бытовые, в зоне прямого воздействия струи, охлажденный воздух, Δt2",
                    "text": "в норме",
                    "unit": "°C",
                    "value": "-0.5"
                },
                {
                    "limit": "63",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(63 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 3 дБ",
                    "unit": "дБ",
                    "value": "66"
                },
                {
                    "limit": "52",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(125 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 1 дБ",
                    "unit": "дБ",
                    "value": "53"
                },
                {
                    "limit": "45",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(250 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 14 дБ",
                    "unit": "дБ",
                    "value": "59"
                },
                {
                    "limit": "39",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(500 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 16 дБ",
                    "unit": "дБ",
                    "value": "55"
                },
                {
                    "limit": "35",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(1000 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 11 дБ",
                    "unit": "дБ",
                    "value": "46"
                },
                {
                    "limit": "32",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(2000 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 3 дБ",
                    "unit": "дБ",
                    "value": "35"
                },
                {
                    "limit": "30",
                    "mark": "✓",
                    "outcome": "within",
                    "quantity": "Lp(4000 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "в норме",
                    "unit": "дБ",
                    "value": "21"
                },
                {
                    "limit": "28",
                    "mark": "✓",
                    "outcome": "within",
                    "quantity": "Lp(8000 Гц)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "в норме",
                    "unit": "дБ",
                    "value": "17"
                },
                {
                    "limit": "40",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Lp(А)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "превышение на 15 дБ(А)",
                    "unit": "дБ(А)",
                    "value": "55"
                }
            ]
        },
        {
            "acoustic": null,
            "air": {
                "air_mode": true,
                "distance": {
                    "text": "2",
                    "value": 2
                },
                "distance_kind": "separation",
                "distance_shown": true,
                "dtx": {
                    "text": "-2.5",
                    "value": -2.5
                },
                "dtx_shown": true,
                "loss": {
                    "text": "1",
                    "value": 1
                },
                "notes": [
                ],
                "plot": null,
                "result_note": "",
                "scheme": "А",
                "velocity": {
                    "text": "0.36",
                    "value": 0.36
                },
                "velocity_kind": "jet"
            },
            "count": 1,
            "inputs": {
                "a": "600",
                "acoustic_panel": true,
                "b": "300",
                "device_count": "4",
                "distances": "1.7, 2.2, 3.5",
                "flow_regulator": "b=0°",
                "isothermal": false,
                "jet_form": "0°/0°",
                "journal_panel": false,
                "length": "1000",
                "loss_only_flow": "1000",
                "model": "РВД",
                "plenum": "",
                "report_title": "Заголовок расчета",
                "room_a": "10",
                "room_b": "10",
                "room_h": "5",
                "room_type": "Помещение с небольшим количеством людей",
                "scheme": "А",
                "scheme_inputs": {
                    "L0": "450",
                    "a": "5",
                    "alfa": "-20",
                    "b": "5",
                    "h": "5",
                    "h0": "4",
                    "hoz": "1.8",
                    "t0": "17.5",
                    "toz": "22"
                },
                "size": "",
                "type": "Решетки"
            },
            "locale": "en_US",
            "name": "Зал",
            "norms_checked": true,
            "number": "102",
            "time": "2027-01-04T20:54:59.839",
            "verdicts": [
                {
                    "limit": "",
                    "mark": "",
                    "outcome": "not-judged",
                    "quantity": "Vx",
                    "source": "",
                    "text": "не проверяется: допустимая скорость не задана",
                    "unit": "м/с",
                    "value": "0.36"
                },
                {
                    "limit": "1.5",
                    "mark": "▲",
                    "outcome": "exceeded",
                    "quantity": "Δtx",
                    "source": "СНиП 41-01-2003, приложение Д, таблица Д.1 (та же таблица — в СП 60.13330); допустимые, жилые, общественные, административно-бытовые, в зоне прямого воздействия струи, охлажденный воздух, Δt2",
                    "text": "превышение на 1 °C",
                    "unit": "°C",
                    "value": "-2.5"
                },
                {
                    "limit": "40",
                    "mark": "?",
                    "outcome": "not-checked",
                    "quantity": "Lp(А)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "не проверено: акустический расчет не выполнен",
                    "unit": "дБ(А)",
                    "value": ""
                }
            ]
        },
        {
            "acoustic": null,
            "air": {
                "air_mode": true,
                "distance": {
                    "text": "",
                    "value": null
                },
                "distance_kind": "separation",
                "distance_shown": false,
                "dtx": {
                    "text": "-0.5",
                    "value": -0.5
                },
                "dtx_shown": true,
                "loss": {
                    "text": "13",
                    "value": 13
                },
                "notes": [
                ],
                "plot": null,
                "result_note": "",
                "scheme": "А",
                "velocity": {
                    "text": "0.58",
                    "value": 0.58
                },
                "velocity_kind": "jet"
            },
            "count": 1,
            "inputs": {
                "a": "600",
                "acoustic_panel": true,
                "b": "300",
                "device_count": "4",
                "distances": "1.7, 2.2, 3.5",
                "flow_regulator": "b=0°",
                "isothermal": false,
                "jet_form": "",
                "journal_panel": false,
                "length": "1500",
                "loss_only_flow": "1000",
                "model": "ЩЛ",
                "plenum": "",
                "report_title": "Заголовок расчета",
                "room_a": "10",
                "room_b": "10",
                "room_h": "5",
                "room_type": "Помещение с небольшим количеством людей",
                "scheme": "А",
                "scheme_inputs": {
                    "L0": "450",
                    "a": "5",
                    "alfa": "-20",
                    "b": "5",
                    "h": "5",
                    "h0": "4",
                    "hoz": "1.8",
                    "t0": "17.5",
                    "toz": "22"
                },
                "size": "",
                "type": "Щелевые"
            },
            "locale": "en_US",
            "name": "Коридор",
            "norms_checked": true,
            "number": "103",
            "time": "2027-01-04T20:54:59.839",
            "verdicts": [
                {
                    "limit": "",
                    "mark": "",
                    "outcome": "not-judged",
                    "quantity": "Vx",
                    "source": "",
                    "text": "не проверяется: допустимая скорость не задана",
                    "unit": "м/с",
                    "value": "0.58"
                },
                {
                    "limit": "1.5",
                    "mark": "✓",
                    "outcome": "within",
                    "quantity": "Δtx",
                    "source": "СНиП 41-01-2003, приложение Д, таблица Д.1 (та же таблица — в СП 60.13330); допустимые, жилые, общественные, административно-бытовые, в зоне прямого воздействия струи, охлажденный воздух, Δt2",
                    "text": "в норме",
                    "unit": "°C",
                    "value": "-0.5"
                },
                {
                    "limit": "40",
                    "mark": "?",
                    "outcome": "not-checked",
                    "quantity": "Lp(А)",
                    "source": "СанПиН 2.1.2.2645-10, приложение 4; жилые комнаты, днем (с 7 до 23 ч)",
                    "text": "не проверено: акустический расчет не выполнен",
                    "unit": "дБ(А)",
                    "value": ""
                }
            ]
        }
    ]
}
)v1";
