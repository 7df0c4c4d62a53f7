-- tables: PPOUTREL, PENTBET, PENTPOL, PENTAUT, PPOUTRE, PPRELINT, PTRANSP, PTAXES, PSOCIETE
-- Commercial parameter tables of the demonstration catalogue.
--
-- The rows are a plausible dealer's price list, not the maker's real one:
-- prices in euros excluding taxes, lengths in metres, block dimensions in cm,
-- weights in daN (per metre for joists, beams and lintels; per unit for blocks).
-- Joist weights follow the prestressed joist section (about 0.012 m2 of concrete
-- for a 12 cm joist, 25 kN/m3); block weights follow a hollow concrete block of
-- 50 % voids, a polystyrene block being almost weightless.
--
-- Stock of joists (Utilisable): the ordinary joists 113 to 117 are stocked from
-- 1.00 m up to 5.00 to 7.00 m, the 118 up to 7.50 m; the wide joists 137 and
-- 158 are made to order only.

CREATE TABLE PPOUTREL (
  "Type" VARCHAR(10),
  "Prix" DOUBLE,
  "Remise" DOUBLE,
  "Poids" DOUBLE,
  "LongMiniTavo" DOUBLE,
  "LongMaxiTavo" DOUBLE,
  "Utilisable" SMALLINT,
  "Commentaire" VARCHAR(255)
);
INSERT INTO PPOUTREL VALUES ('113', 5.80, 10, 12.0, 1.00, 5.00, 1, 'Poutrelle précontrainte 12 cm, petites portées');
INSERT INTO PPOUTREL VALUES ('114', 6.20, 10, 12.5, 1.00, 5.50, 1, 'Poutrelle précontrainte 12 cm');
INSERT INTO PPOUTREL VALUES ('115', 6.70, 10, 13.0, 1.00, 6.00, 1, 'Poutrelle précontrainte 12 cm');
INSERT INTO PPOUTREL VALUES ('116', 7.30, 10, 13.5, 1.00, 6.50, 1, 'Poutrelle précontrainte 12 cm');
INSERT INTO PPOUTREL VALUES ('117', 7.90, 10, 14.0, 1.00, 7.00, 1, 'Poutrelle précontrainte 12 cm, fort armée');
INSERT INTO PPOUTREL VALUES ('118', 8.60, 10, 14.5, 1.00, 7.50, 1, 'Poutrelle précontrainte 12 cm, très fort armée');
INSERT INTO PPOUTREL VALUES ('137', 10.40, 5, 19.5, 2.00, 8.00, 0, 'Poutrelle large 13,5 cm, sur commande');
INSERT INTO PPOUTREL VALUES ('158', 12.10, 5, 22.0, 2.00, 9.00, 0, 'Poutrelle large 13,5 cm, sur commande');

CREATE TABLE PENTBET (
  "Designation" VARCHAR(15),
  "Hauteur" DOUBLE,
  "Largeur" DOUBLE,
  "Coupe" DOUBLE,
  "Prix" DOUBLE,
  "DaN" DOUBLE,
  "Remise" DOUBLE,
  "Commentaire" VARCHAR(255)
);
INSERT INTO PENTBET VALUES ('Béton 12x50', 12, 50, 20, 0.95, 14.5, 10, 'Entrevous béton de 12');
INSERT INTO PENTBET VALUES ('Béton 16x50', 16, 50, 20, 1.10, 17.5, 10, 'Entrevous béton de 16');
INSERT INTO PENTBET VALUES ('Béton 20x50', 20, 50, 20, 1.35, 21.0, 10, 'Entrevous béton de 20');
INSERT INTO PENTBET VALUES ('Béton 25x50', 25, 50, 20, 1.70, 26.0, 10, 'Entrevous béton de 25');
INSERT INTO PENTBET VALUES ('Béton 16x60', 16, 60, 20, 1.30, 20.5, 10, 'Entrevous béton de 16, entraxe 70');

CREATE TABLE PENTPOL (
  "Designation" VARCHAR(15),
  "Hauteur" DOUBLE,
  "Largeur" DOUBLE,
  "Coupe" DOUBLE,
  "Prix" DOUBLE,
  "DaN" DOUBLE,
  "Remise" DOUBLE,
  "Commentaire" VARCHAR(255)
);
INSERT INTO PENTPOL VALUES ('Polyst 12x60', 12, 60, 120, 4.90, 0.9, 8, 'Entrevous isolant, languette découpable');
INSERT INTO PENTPOL VALUES ('Polyst 16x60', 16, 60, 120, 5.80, 1.1, 8, 'Entrevous isolant');
INSERT INTO PENTPOL VALUES ('Polyst 20x60', 20, 60, 120, 6.90, 1.3, 8, 'Entrevous isolant');

CREATE TABLE PENTAUT (
  "Designation" VARCHAR(15),
  "Hauteur" DOUBLE,
  "Largeur" DOUBLE,
  "Coupe" DOUBLE,
  "Prix" DOUBLE,
  "DaN" DOUBLE,
  "Remise" DOUBLE,
  "Commentaire" VARCHAR(255)
);
INSERT INTO PENTAUT VALUES ('Bois 16x50', 16, 50, 100, 3.60, 3.2, 5, 'Entrevous en fibres de bois');
INSERT INTO PENTAUT VALUES ('Terre 16x50', 16, 50, 25, 1.45, 11.0, 5, 'Entrevous en terre cuite');

CREATE TABLE PPOUTRE (
  "Type" VARCHAR(15),
  "Prix" DOUBLE,
  "Remise" DOUBLE,
  "Poids" DOUBLE,
  "Commentaire" VARCHAR(255)
);
INSERT INTO PPOUTRE VALUES ('PR 20 x 20 SS', 24.50, 10, 100.0, 'Poutre de stock 20 x 20');
INSERT INTO PPOUTRE VALUES ('PR 7.5 x 15 SS', 9.80, 10, 28.0, 'Poutre de stock jumelable 7,5 x 15');

CREATE TABLE PPRELINT (
  "Type" VARCHAR(15),
  "Prix" DOUBLE,
  "Remise" DOUBLE,
  "Poids" DOUBLE,
  "Commentaire" VARCHAR(255)
);
INSERT INTO PPRELINT VALUES ('Prélinteau 9x6', 4.20, 10, 13.5, 'Prélinteau pour mur de 20');
INSERT INTO PPRELINT VALUES ('Prélinteau 9x12', 6.10, 10, 27.0, 'Prélinteau renforcé');
INSERT INTO PPRELINT VALUES ('Prélinteau 15x6', 5.60, 10, 22.5, 'Prélinteau pour mur de 25');

CREATE TABLE PTRANSP (
  "Designation" VARCHAR(15),
  "Tonnage" DOUBLE,
  "Prix_Zone1" DOUBLE,
  "Prix_Zone2" DOUBLE,
  "Prix_Zone3" DOUBLE,
  "Prix_Zone4" DOUBLE,
  "Prix_Zone5" DOUBLE,
  "Commentaire" VARCHAR(250)
);
INSERT INTO PTRANSP VALUES ('Porteur 8 t', 8, 95, 125, 160, 210, 270, 'Camion porteur avec grue');
INSERT INTO PTRANSP VALUES ('Porteur 12 t', 12, 120, 155, 195, 250, 320, 'Camion porteur avec grue');
INSERT INTO PTRANSP VALUES ('Semi 25 t', 25, 190, 240, 300, 380, 470, 'Semi-remorque, déchargement par le client');

CREATE TABLE PTAXES (
  "Taxes" VARCHAR(10),
  "Taux" DOUBLE
);
INSERT INTO PTAXES VALUES ('TVA', 20);
INSERT INTO PTAXES VALUES ('TPF', 0.2);

CREATE TABLE PSOCIETE (
  "Raison Sociale" VARCHAR(100),
  "Agence" VARCHAR(50),
  "Adresse1" VARCHAR(50),
  "Adresse2" VARCHAR(50),
  "CodePostal" VARCHAR(5),
  "Ville" VARCHAR(50),
  "Tel" VARCHAR(15),
  "Fax" VARCHAR(15),
  "Mail" VARCHAR(50),
  "CheminLogo" VARCHAR(150)
);
INSERT INTO PSOCIETE VALUES ('Matériaux du Val', 'Agence de Saint-Aubin', 'Zone artisanale des Prés', '12 rue des Tilleuls', '35250', 'Saint-Aubin', '02 99 00 00 00', '02 99 00 00 01', 'contact@materiaux-du-val.example', '');
