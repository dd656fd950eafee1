/*
 * Builds the XML a test server can hand out: a service description, a successful envelope and a
 * fault. Each function joins fixed text with its arguments and returns the body alone, so status,
 * content type and delay stay with the caller. Arguments go in exactly as given: markup in them
 * becomes part of the document, and a plain "&" has to arrive as "&amp;" or the result is no
 * longer well-formed.
 */
#pragma once
// An invented e-catalogue service as its description and replies read, for the SOAP client
// and the connector.
#include <string>

namespace dilna::testing {

// The description of the registration service at `base` (scheme, host and port).
inline std::string ecat_wsdl(const std::string& base, const std::string& location) {
  const std::string ns = base + "/wsISConnector";
  // The XML declaration follows the opening parenthesis directly, because nothing may stand before
  // it in the document, not even a line break. Each raw string ends where a value is inserted; the
  // indentation before `ns` and `location` is C++ and does not reach the text, while line breaks
  // inside the raw strings do. In the schema ResultCode is the one required field of the result;
  // Key and Value may each be absent from a detail item, so a client has to accept items with a
  // part missing.
  return R"(<?xml version="1.0" encoding="utf-8"?>
<wsdl:definitions xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:s="http://www.w3.org/2001/XMLSchema" xmlns:tns=")" +
         ns + R"(" targetNamespace=")" + ns + R"(" xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/">
  <wsdl:types>
    <s:schema elementFormDefault="qualified" targetNamespace=")" +
         ns + R"(">
      <s:element name="GetVehicleRegistration">
        <s:complexType><s:sequence>
          <s:element minOccurs="0" maxOccurs="1" name="request" type="tns:RegistrationRequest" />
        </s:sequence></s:complexType>
      </s:element>
      <s:complexType name="RegistrationRequest">
        <s:sequence>
          <s:element minOccurs="0" maxOccurs="1" name="CarReference" type="s:string" />
          <s:element minOccurs="0" maxOccurs="1" name="Username" type="s:string" />
          <s:element minOccurs="0" maxOccurs="1" name="RegionCode" type="s:string" />
        </s:sequence>
      </s:complexType>
      <s:element name="GetVehicleRegistrationResponse">
        <s:complexType><s:sequence>
          <s:element minOccurs="0" maxOccurs="1" name="GetVehicleRegistrationResult" type="tns:RegistrationResult" />
        </s:sequence></s:complexType>
      </s:element>
      <s:complexType name="RegistrationResult">
        <s:sequence>
          <s:element minOccurs="1" maxOccurs="1" name="ResultCode" type="s:int" />
          <s:element minOccurs="0" maxOccurs="1" name="VehicleDetail" type="tns:ArrayOfVehicleDetailItem" />
        </s:sequence>
      </s:complexType>
      <s:complexType name="ArrayOfVehicleDetailItem">
        <s:sequence>
          <s:element minOccurs="0" maxOccurs="unbounded" name="VehicleDetailItem" type="tns:VehicleDetailItem" />
        </s:sequence>
      </s:complexType>
      <s:complexType name="VehicleDetailItem">
        <s:sequence>
          <s:element minOccurs="0" maxOccurs="1" name="Key" type="s:string" />
          <s:element minOccurs="0" maxOccurs="1" name="Value" type="s:string" />
        </s:sequence>
      </s:complexType>
    </s:schema>
  </wsdl:types>
  <wsdl:message name="GetVehicleRegistrationSoapIn"><wsdl:part name="parameters" element="tns:GetVehicleRegistration" /></wsdl:message>
  <wsdl:message name="GetVehicleRegistrationSoapOut"><wsdl:part name="parameters" element="tns:GetVehicleRegistrationResponse" /></wsdl:message>
  <wsdl:portType name="wsISConnectorSoap">
    <wsdl:operation name="GetVehicleRegistration">
      <wsdl:documentation>Registration of a car reference</wsdl:documentation>
      <wsdl:input message="tns:GetVehicleRegistrationSoapIn" />
      <wsdl:output message="tns:GetVehicleRegistrationSoapOut" />
    </wsdl:operation>
  </wsdl:portType>
  <wsdl:binding name="wsISConnectorSoap" type="tns:wsISConnectorSoap">
    <soap:binding transport="http://schemas.xmlsoap.org/soap/http" />
    <wsdl:operation name="GetVehicleRegistration">
      <soap:operation soapAction=")" +
         ns + R"(/GetVehicleRegistration" style="document" />
      <wsdl:input><soap:body use="literal" /></wsdl:input>
      <wsdl:output><soap:body use="literal" /></wsdl:output>
    </wsdl:operation>
  </wsdl:binding>
  <wsdl:service name="wsISConnector">
    <wsdl:documentation>eCat registration</wsdl:documentation>
    <wsdl:port name="wsISConnectorSoap" binding="tns:wsISConnectorSoap">
      <soap:address location=")" +
         location + R"(" />
    </wsdl:port>
  </wsdl:service>
</wsdl:definitions>)";
}

// A reply of the registration service; `result` is the inside of GetVehicleRegistrationResult.
inline std::string ecat_reply(const std::string& result) {
  // The three leading bytes are the UTF-8 byte order mark, so a reader has to skip them before the
  // declaration. The "<" after them also ends the last hex escape; a hex digit in its place would
  // be read as part of it. The response uses the namespace urn:ecat and not the one ecat_wsdl
  // derives from its base.
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body><GetVehicleRegistrationResponse xmlns=\"urn:ecat\">"
         "<GetVehicleRegistrationResult>" +
         result + "</GetVehicleRegistrationResult></GetVehicleRegistrationResponse></soap:Body></soap:Envelope>";
}

// A SOAP 1.1 fault with the fixed code soap:Server; `text` becomes the faultstring.
inline std::string soap_fault(const std::string& text) {
  // Starts without a byte order mark, unlike ecat_reply, so the two together cover both beginnings
  // of a reply.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
         "<faultcode>soap:Server</faultcode><faultstring>" +
         text + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

}  // namespace dilna::testing
