-- ControlConfig's four tables, as the other scripts here start.
create table ControlInfo (ControlID, ControlName text);
create table LinkageFormulaListInfo (ID integer primary key, ControlID, LinkageFormula text,
  GasLinkage integer, Enabled integer default 1);
create table LoopInfo (LoopID integer, ControlID);
create table LoopListInfo (LoopID integer, DeviceUC text, DeviceCC text);
