-- A control, but no table of formulas.
create table ControlInfo (ControlID, ControlName text);
insert into ControlInfo values (1, 'Прибор без формул');
