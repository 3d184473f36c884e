#pragma once
// A province given to a country, or to nobody, as painting or erasing Owned
// on the map does it: the holding goes over with the province (a province
// without one gets a city), the country knows it, a capital city given away
// stops being one; a province given to nobody loses its holding and its
// controller.
class CCountry;
class CProvince;
class CScenario;

void ChangeOwner(CScenario& scenario, CProvince& province, CCountry* country);
