-- A database kept in UTF-16: two controls with Cyrillic names.
pragma encoding = 'UTF-16le';
create table ControlInfo (ControlID, ControlName text);
create table LinkageFormulaListInfo (ID integer primary key, ControlID, LinkageFormula text,
  GasLinkage integer, Enabled integer default 1);
insert into ControlInfo values (1, 'Прибор «Север»'), (2, 'Щит №2 — ёЁ');
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values
  (2, '01203001010100=01203002050100', 0);
