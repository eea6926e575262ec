# SPDX-License-Identifier: GPL-3.0-or-later
"""The recogniser's scoring: what counts as a tie word heard, and whose line an
error is charged to. Runs with Debian's python3 and numpy, no model."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import oir  # noqa: E402


class Normalizar(unittest.TestCase):
    def test_casos(self):
        casos = [
            ("accents and case aside", "¡La MANSIÓN!", ["la", "mansion"]),
            ("ñ counts as n", "Señora, niña", ["senora", "nina"]),
            ("ü counts as u", "pingüino", ["pinguino"]),
            ("punctuation splits words", "Bip, bip. Unidad-robot", ["bip", "bip", "unidad", "robot"]),
            ("digits stay words", "Orión 3", ["orion", "3"]),
            ("nothing", "¿...!", []),
        ]
        for nombre, texto, esperado in casos:
            with self.subTest(nombre):
                self.assertEqual(oir.normalizar(texto), esperado)


class Alinear(unittest.TestCase):
    def test_casos(self):
        # (case, reference, hypothesis, errors charged to each reference word)
        casos = [
            ("all heard", "soy la reina", "soy la reina", [0, 0, 0]),
            ("one word misheard", "soy la reina", "soy la rena", [0, 0, 1]),
            ("one word lost", "soy la reina", "soy reina", [0, 1, 0]),
            ("a word added goes to the word before it", "soy la reina", "soy la gran reina", [0, 1, 0]),
            ("words added before the first", "soy reina", "pues bien soy reina", [2, 0]),
            ("nothing heard", "soy la reina", "", [1, 1, 1]),
        ]
        for nombre, ref, hip, esperado in casos:
            with self.subTest(nombre):
                self.assertEqual(oir.alinear(ref.split(), hip.split()), esperado)


class Tabla(unittest.TestCase):
    def test_lineas_oidas_y_wer_por_linea(self):
        guiones = {1: [(10, "vivo", "Soy la reina del hielo."), (11, "neutro", "El faro del capitán.")]}
        enlaces = {10: ["reina"], 11: ["capitan", "faro"]}
        casos = [
            ("everything heard", "Soy la reina del hielo. El faro del capitán.", 2, [], [0.0, 0.0]),
            ("one tie word of two missed", "Soy la reina del hielo. El paro del capitán.", 1,
             [(101, 11, ["faro"])], [0.0, 0.25]),
            ("tie word heard in another line still counts for the clip", "El faro. Soy la reina, capitán.", 2, [],
             None),
            ("nothing heard", "", 0, [(101, 10, ["reina"]), (101, 11, ["capitan", "faro"])], [1.0, 1.0]),
        ]
        for nombre, texto, oidas, faltan, wers in casos:
            with self.subTest(nombre):
                filas, n_oidas, total, _mediana, n_faltan = oir.tabla(guiones, enlaces, {1: (texto, [])})
                self.assertEqual(total, 2)
                self.assertEqual(n_oidas, oidas)
                self.assertEqual(n_faltan, faltan)
                if wers is not None:
                    self.assertEqual([round(f[6], 2) for f in filas], wers)


class FiltrosMel(unittest.TestCase):
    def test_forma_y_bandas(self):
        f = oir.filtros_mel()
        self.assertEqual(f.shape, (80, 201))
        # Every band is a triangle: one peak, and the bands climb in frequency.
        picos = f.argmax(1)
        self.assertTrue((picos[1:] >= picos[:-1]).all())
        self.assertTrue((f >= 0).all())


if __name__ == "__main__":
    unittest.main()
